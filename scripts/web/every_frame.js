// The test page's every main-loop iteration timed from the very first: its
// Module gets the hooks as the page makes it. In window.regrowFrames, each
// frame as [ms, the scene it ended in, frames shown so far, steps so far]
// (-1 where an older page does not say).
'use strict';

function timeEveryFrame(page) {
  return page.evaluateOnNewDocument(() => {
    const frames = window.regrowFrames = [];
    let module, t0 = 0;
    const ask = (line) => module.ccall('regrow_test_command', 'string', ['string'], [line]).trim();
    Object.defineProperty(window, 'Module', {
      configurable: true,
      get: () => module,
      set: (m) => {
        module = m;
        m.preMainLoop = () => { t0 = performance.now(); };
        m.postMainLoop = () => {
          const ms = performance.now() - t0;
          const counts = ask('frames');
          const shown = /shown=(\d+)/.exec(counts);
          const stepped = /stepped=(\d+)/.exec(counts);
          frames.push([ms, ask('scene'), shown ? Number(shown[1]) : -1, stepped ? Number(stepped[1]) : -1]);
        };
      },
    });
  });
}

module.exports = { timeEveryFrame };
