// The page around the game: the canvas, the back gesture, hiding and closing,
// and the service worker for offline play.
(function () {
  var canvas = document.getElementById('canvas');
  var status = document.getElementById('status');
  var ready = false;
  window.Module = {
    canvas: canvas,
    arguments: [],
    print: function (t) { console.log(t); },
    printErr: function (t) { console.log(t); },
    setStatus: function (t) { if (status && t && !Module.regrowRefused) status.textContent = t; },
    showRefusal: function (t) { if (status) { status.style.display = 'block'; status.textContent = t; } },
    onFirstFrame: function () {
      Module.firstFrameMs = performance.now();  // since the navigation began
      if (status) status.style.display = 'none';
    },
    onRuntimeInitialized: function () { ready = true; },
    onAbort: function (what) { if (status) { status.style.display = 'block'; status.textContent = 'regrow stopped: ' + what; } }
  };
  var params = new URLSearchParams(location.search);
  if (params.get('seed')) Module.arguments.push('--seed', params.get('seed'));

  // The back gesture returns to the menu as in the window; on the menu it
  // leaves the page as usual.
  history.replaceState({ regrow: 'base' }, '');
  history.pushState({ regrow: 'game' }, '');
  window.addEventListener('popstate', function () {
    if (ready && Module._regrow_web_back()) history.pushState({ regrow: 'game' }, '');
  });

  // A hidden page may never come back: save now.
  var syncNow = function () { if (ready) Module._regrow_web_sync(); };
  document.addEventListener('visibilitychange', function () { if (document.visibilityState === 'hidden') syncNow(); });
  window.addEventListener('pagehide', syncNow);

  // No scrolling, zooming or selecting under a finger.
  ['touchstart', 'touchmove', 'gesturestart', 'dblclick'].forEach(function (ev) {
    document.addEventListener(ev, function (e) { if (e.cancelable) e.preventDefault(); }, { passive: false });
  });

  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch(function (e) { console.log('regrow: no offline play: ' + e); });
  }
})();
