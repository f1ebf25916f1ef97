// The page around the game: the loading screen and what it says when the
// game cannot start, the canvas, the back gesture, hiding and closing, the
// phone held sideways, and the service worker for offline play.
(function () {
  // The build's files and their sizes; the deployable folder's step writes
  // their hashed names here.
  var BUILD = /*build*/{"js":"regrow.js","wasm":"regrow.wasm","data":"regrow.data","sizes":{}}/*build*/;
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var status = document.getElementById('status');
  var progress = document.getElementById('progress');
  var bar = document.getElementById('bar');
  var retry = document.getElementById('retry');
  var ready = false, failed = false, started = false;
  var params = new URLSearchParams(location.search);
  // Unseen while the start sizes it and makes its renderer (the game shows
  // it then, still under the loading screen): a compositor without a GPU
  // would copy the whole canvas back after each, a long task each time.
  canvas.style.visibility = 'hidden';

  retry.addEventListener('click', function () { location.reload(); });
  function say(text) { status.textContent = text; }
  function fail(text) {
    if (failed || started) return;
    failed = true;
    Module.loadFailed = text;
    progress.hidden = true;
    say(text);
    retry.hidden = false;
    loading.style.display = '';
  }

  window.Module = {
    canvas: canvas,
    arguments: [],
    // The game's debug log reaches the console only when asked for.
    regrowDebug: params.has('debug'),
    print: function (t) { console.log(t); },
    printErr: function (t) { console.log(t); },
    setStatus: function () {},  // the loading screen says it its own way
    locateFile: function (name) { return name === 'regrow.wasm' ? BUILD.wasm : name === 'regrow.data' ? BUILD.data : name; },
    showRefusal: function (t) {
      progress.hidden = true;
      say(t);
    },
    onGranted: function () { if (!started && !failed) say('Starting…'); },
    // The menu's first pictures and labels, made before it shows.
    onStartMade: function (made, of) {
      var text = 'Starting… ' + made + ' of ' + of;
      if (!started && !failed && status.textContent !== text) say(text);  // unchanged: no new layout
    },
    // Another tab took the save over (this one was away too long): the
    // reloaded page waits for it and continues its game.
    onSaveLost: function () { location.reload(); },
    showNotice: showNotice,
    onFirstFrame: function () {
      Module.firstFrameMs = performance.now();  // since the navigation began
      Module.startMs.firstFrame = Module.firstFrameMs;
      started = true;
      loading.style.display = 'none';
      turned();
      offline();
    },
    onRuntimeInitialized: function () {
      ready = true;
      Module.startMs.runtime = performance.now();
    },
    startMs: {},  // when each part of the start was done, for the figures
    onAbort: function (what) {
      started = false;
      fail('regrow stopped: ' + what);
    },
    // A piece of the start could not be done: the line says what and why.
    onStartFailed: function (text) {
      started = false;
      fail(text);
    }
  };
  if (params.get('seed')) Module.arguments.push('--seed', params.get('seed'));

  // What the last start of this build kept of its first frame
  // (web/kept_pictures.js), read while the game downloads: { db, kept, revision }.
  // Only a build whose names are hashed keeps any, those names being its
  // revision; what another build kept is dropped.
  function readKept(revision) {
    var out = { db: null, kept: new Map(), revision: revision };
    return new Promise(function (resolve) {
      var over = false;
      function done() { if (!over) { over = true; resolve(out); } }
      setTimeout(done, 3000);  // storage that does not answer: start without them
      var req;
      try { req = indexedDB.open('regrow-pictures', 1); } catch (e) { done(); return; }
      req.onupgradeneeded = function () { req.result.createObjectStore('pictures'); };
      req.onerror = req.onblocked = done;
      req.onsuccess = function () {
        var db = out.db = req.result;
        // Another page deletes or upgrades it: let it.
        db.onversionchange = function () { db.close(); out.db = null; };
        try {
          var tx = db.transaction('pictures', 'readwrite');
          tx.oncomplete = tx.onerror = tx.onabort = done;
          tx.objectStore('pictures').openCursor().onsuccess = function (e) {
            var c = e.target.result;
            if (!c) return;
            if (keptWhole(c.value, revision)) out.kept.set(c.key, c.value);
            else c.delete();
            c.continue();
          };
        } catch (e) { done(); }
      };
    });
  }
  // shape: width, height, SDL pixel format and the image's two numbers.
  function keptWhole(r, revision) {
    return r && typeof r === 'object' && r.revision === revision && r.pixels instanceof ArrayBuffer &&
           Array.isArray(r.shape) && r.shape.length === 5 && r.shape.every(Number.isInteger) &&
           r.shape[0] > 0 && r.shape[1] > 0 && r.pixels.byteLength === 4 * r.shape[0] * r.shape[1];
  }
  if (BUILD.sizes.wasm && window.indexedDB) Module.regrowKept = readKept(BUILD.wasm + ' ' + BUILD.data);

  // The wasm and the data come down counted, for the progress bar; the wasm
  // compiles as it arrives.
  var got = { wasm: 0, data: 0 }, total = { wasm: BUILD.sizes.wasm || 0, data: BUILD.sizes.data || 0 };
  var lastGot = 0, stillFor = 0;
  function shown() {
    var have = got.wasm + got.data, want = Math.max(have, total.wasm + total.data) || 1;
    var pct = Math.floor(100 * have / want);
    bar.style.width = pct + '%';
    progress.setAttribute('aria-valuenow', pct);
    if (!failed) say('Loading… ' + (have / 1e6).toFixed(1) + ' of ' + (want / 1e6).toFixed(1) + ' MB');
  }
  function fetched(name) {
    return fetch(name, { credentials: 'same-origin' }).then(function (r) {
      if (!r.ok) throw new Error('the server answered ' + r.status + ' for ' + name);
      return r;
    });
  }
  // Reads a body to its end, counting; keeps its bytes when asked.
  function count(r, key, keep) {
    if (!total[key]) total[key] = Number(r.headers.get('Content-Length')) || 0;
    if (!r.body || !r.body.getReader) return r.arrayBuffer().then(function (b) { got[key] = b.byteLength; shown(); return b; });
    var reader = r.body.getReader(), parts = [];
    return (function next() {
      return reader.read().then(function (c) {
        if (c.done) return keep ? new Blob(parts).arrayBuffer() : null;
        if (keep) parts.push(c.value);
        got[key] += c.value.length;
        shown();
        return next();
      });
    })();
  }
  // The wasm compiles as it arrives, from the response itself, so that the
  // browser can keep the compiled code for the next start; a copy of the
  // stream is counted.
  function compile(name) {
    return fetched(name).then(function (r) {
      if (!WebAssembly.compileStreaming) return count(r, 'wasm', true).then(function (b) { return WebAssembly.compile(b); });
      var counted = count(r.clone(), 'wasm', false);
      // A host that names the wasm another type refuses streaming: compile the bytes.
      var module = WebAssembly.compileStreaming(Promise.resolve(r)).catch(function () {
        return fetched(name).then(function (again) { return again.arrayBuffer(); }).then(function (b) { return WebAssembly.compile(b); });
      });
      return Promise.all([module, counted]).then(function (m) { return m[0]; });
    });
  }
  function lost(e) {
    if (navigator.onLine === false)
      fail('regrow could not be downloaded: this device is offline and has no copy of the game yet. Connect to the internet and try again.');
    else fail('regrow could not be downloaded (' + (e && e.message ? e.message : e) + '). Check the connection and try again.');
  }
  // A stalled network never fails; say so, and keep waiting.
  var watch = setInterval(function () {
    if (failed || ready) { clearInterval(watch); return; }
    var have = got.wasm + got.data;
    stillFor = have === lastGot ? stillFor + 1 : 0;
    lastGot = have;
    if (stillFor === 15) { say('The network is not answering. Still trying…'); retry.hidden = false; }
    if (stillFor === 0 && !retry.hidden) retry.hidden = true;
  }, 1000);

  function storageWorks() {
    return new Promise(function (resolve, reject) {
      var req;
      try { req = indexedDB.open('regrow-probe'); } catch (e) { reject(e); return; }
      req.onsuccess = function () { req.result.close(); resolve(); };
      req.onerror = function () { reject(req.error); };
    });
  }

  // A page's first audio context waits on the browser's audio system
  // (80 ms here) unless a look at the devices woke it beforehand, off the
  // page's thread: that look runs while the game downloads.
  function audioReady() {
    var md = navigator.mediaDevices;
    if (!md || !md.enumerateDevices) return Promise.resolve();
    var looked = md.enumerateDevices().catch(function () {});
    return Promise.race([looked, new Promise(function (resolve) { setTimeout(resolve, 1500); })]);
  }

  // Resolves in a task of its own, queued behind what the page has to do.
  function nextTask() {
    return new Promise(function (resolve) {
      var c = new MessageChannel();
      c.port1.onmessage = function () { resolve(); };
      c.port2.postMessage(0);
    });
  }

  function load() {
    if (typeof WebAssembly !== 'object' || !WebAssembly.instantiate) {
      fail('This browser cannot run regrow: it has no WebAssembly. Open regrow in an up-to-date browser.');
      return;
    }
    if (!window.indexedDB) {
      fail('This browser cannot keep a game: its storage (IndexedDB) is missing or turned off. Allow this site to store data, or leave private browsing, and try again.');
      return;
    }
    var hint = document.createElement('link');  // fetched now, run once the data is there
    hint.rel = 'preload';
    hint.as = 'script';
    hint.href = BUILD.js;
    document.head.appendChild(hint);
    var wasm = compile(BUILD.wasm);
    var data = fetched(BUILD.data).then(function (r) { return count(r, 'data', true); });
    var storage = storageWorks().catch(function (e) {
      throw { storage: 'regrow cannot keep a game here: the browser refused its storage (' + (e && e.name ? e.name : e) +
                        '). Allow this site to store data, or leave private browsing, and try again.' };
    });
    // The instance is made, and taken by the runtime (its files set up
    // from the data), each in a task of its own after the script's
    // evaluation: together they would make one long task.
    Module.instantiateWasm = function (imports, receive) {
      wasm.then(function (m) {
        Module.startMs.wasm = performance.now();
        return nextTask().then(function () { return WebAssembly.instantiate(m, imports); }).then(function (instance) {
          return nextTask().then(function () { receive(instance, m); });
        });
      }).catch(function (e) { fail('regrow could not start: ' + e); });
      return {};
    };
    Promise.all([data, storage, audioReady()]).then(function (r) {
      Module.getPreloadedPackage = function () { return r[0]; };
      Module.startMs.data = performance.now();
      say('Starting…');
      var s = document.createElement('script');
      s.src = BUILD.js;
      s.onerror = function () { lost(new Error('no ' + BUILD.js)); };
      document.body.appendChild(s);
    }).catch(function (e) {
      if (e && e.storage) fail(e.storage);
      else lost(e);
    });
    wasm.catch(lost);
  }
  load();

  // The game's WebGL context, made while the game downloads (its making is
  // a long task of its own): the game's own ask then gets this one back.
  // The same attributes as the game asks for, and its drawing buffer kept.
  function earlyContext() {
    if (failed) return;
    try {
      canvas.getContext('webgl', { alpha: false, depth: false, stencil: false, antialias: false,
                                   majorVersion: 1, minorVersion: 0, preserveDrawingBuffer: true });
    } catch (e) { /* the game's own ask says what is wrong */ }
  }
  requestAnimationFrame(function () { setTimeout(earlyContext, 0); });

  // A line over the game that goes by itself.
  var notice = null, noticeTimer = null;
  function showNotice(text) {
    if (!notice) {
      notice = document.createElement('div');
      notice.id = 'notice';
      notice.setAttribute('role', 'status');
      notice.style.cssText = 'position:fixed;left:0;right:0;top:8px;margin:0 auto;width:max-content;max-width:90vw;' +
        'padding:6px 12px;border-radius:6px;background:rgba(0,0,0,.75);color:#fff;font:14px sans-serif;' +
        'text-align:center;pointer-events:none;z-index:10';
      document.body.appendChild(notice);
    }
    notice.textContent = text;
    notice.style.display = 'block';
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(function () { notice.style.display = 'none'; }, 8000);
  }

  // The back gesture returns to the menu as in the window; on the menu it
  // leaves the page at once. So the page holds a history entry of its own
  // only while the game scene shows.
  var pushed = false, ignorePop = false;
  function sceneShown(index) {
    if (index !== 0 && !pushed) {
      history.pushState({ regrow: 'game' }, '');
      pushed = true;
    } else if (index === 0 && pushed) {  // back on the menu by the game's own buttons or Escape
      pushed = false;
      ignorePop = true;
      history.back();
    }
  }
  // Told inside the frame that shows the scene; the history entry costs a
  // phone several ms, so it is made just after that frame.
  Module.regrowSceneShown = function (index) {
    setTimeout(function () { sceneShown(index); }, 0);
  };
  window.addEventListener('popstate', function (e) {
    if (ignorePop) {
      ignorePop = false;
      return;
    }
    pushed = !!(e.state && e.state.regrow === 'game');
    if (!pushed && ready) Module._regrow_web_back();
  });

  // A hidden page may never come back: save now, and keep a copy that a
  // closing page surely finishes. Its sound stops until it shows again.
  var syncNow = function () { if (ready) Module._regrow_web_sync(); };
  var audioHeld = false;
  function hide(closing) {
    if (!ready) return;
    syncNow();
    var pending = Module.regrowKeepPending();
    if (closing) RegrowGuard.release(pending);
    var audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === 'running') {
      audioHeld = true;
      audio.suspend();
    }
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') return hide(false);
    var audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audioHeld && audio && !paused) audio.resume().catch(function () {});
    audioHeld = false;
  });
  window.addEventListener('pagehide', function () { hide(true); });
  // Kept whole by the browser and brought back: the save is no longer held.
  window.addEventListener('pageshow', function (e) { if (e.persisted) location.reload(); });

  // Held sideways, the game waits under the turn screen (see index.html),
  // its sound too.
  var sideways = window.matchMedia('(orientation: landscape) and (pointer: coarse)');
  var paused = false;
  function turned() {
    if (!started || sideways.matches === paused) return;
    paused = sideways.matches;
    var audio = Module.SDL2 && Module.SDL2.audioContext;
    if (paused) {
      syncNow();
      Module.pauseMainLoop();
      if (audio && audio.state === 'running') audio.suspend();
    } else {
      Module.resumeMainLoop();
      if (audio && audio.state === 'suspended' && document.visibilityState === 'visible') audio.resume().catch(function () {});
    }
    Module.turnedAway = paused;
  }
  sideways.addEventListener('change', turned);

  // No scrolling, zooming or selecting under a finger.
  ['touchstart', 'touchmove', 'gesturestart', 'dblclick'].forEach(function (ev) {
    document.addEventListener(ev, function (e) {
      if (e.cancelable && e.target !== retry) e.preventDefault();
    }, { passive: false });
  });

  // Offline play. Registered once the game runs, so that it copies the build
  // from the browser's cache rather than downloading it a second time; only
  // the deployable folder (hashed names) has one.
  function offline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext || !BUILD.sizes.wasm) return;
    var sw = navigator.serviceWorker;
    var noPlay = function (e) { console.log('regrow: no offline play: ' + e); };
    if (!sw.controller) {
      sw.register('sw.js').catch(noPlay);
      return;
    }
    // Is there a new build? Asked once the start is over; it is fetched in
    // the background and played from the next start.
    setTimeout(function () {
      sw.getRegistration().then(function (r) { return r && r.update(); }).catch(noPlay);
    }, 3000);
  }
})();
