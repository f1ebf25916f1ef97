// The page around the game: the canvas, the back gesture, hiding and closing,
// and the service worker for offline play.
(function () {
  var canvas = document.getElementById('canvas');
  var status = document.getElementById('status');
  var ready = false;
  var params = new URLSearchParams(location.search);
  window.Module = {
    canvas: canvas,
    arguments: [],
    // The game's debug log reaches the console only when asked for.
    regrowDebug: params.has('debug'),
    print: function (t) { console.log(t); },
    printErr: function (t) { console.log(t); },
    setStatus: function (t) { if (status && t && !Module.regrowRefused) status.textContent = t; },
    showRefusal: function (t) { if (status) { status.style.display = 'block'; status.textContent = t; } },
    onGranted: function () { if (status && !Module.firstFrameMs) status.textContent = 'Loading regrow…'; },
    // Another tab took the save over (this one was away too long): the
    // reloaded page waits for it and continues its game.
    onSaveLost: function () { location.reload(); },
    showNotice: showNotice,
    onFirstFrame: function () {
      Module.firstFrameMs = performance.now();  // since the navigation began
      if (status) status.style.display = 'none';
    },
    onRuntimeInitialized: function () { ready = true; },
    onAbort: function (what) { if (status) { status.style.display = 'block'; status.textContent = 'regrow stopped: ' + what; } }
  };
  if (params.get('seed')) Module.arguments.push('--seed', params.get('seed'));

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
  Module.regrowSceneShown = function (index) {
    if (index !== 0 && !pushed) {
      history.pushState({ regrow: 'game' }, '');
      pushed = true;
    } else if (index === 0 && pushed) {  // back on the menu by the game's own buttons or Escape
      pushed = false;
      ignorePop = true;
      history.back();
    }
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
  var audioHeld = false;
  function audioContext() { return Module.SDL2 && Module.SDL2.audioContext; }
  function hide(closing) {
    if (!ready) return;
    Module._regrow_web_sync();
    var pending = Module.regrowKeepPending();
    if (closing) RegrowGuard.release(pending);
    var ctx = audioContext();
    if (ctx && ctx.state === 'running') {
      audioHeld = true;
      ctx.suspend();
    }
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') return hide(false);
    var ctx = audioContext();
    if (audioHeld && ctx) ctx.resume();
    audioHeld = false;
  });
  window.addEventListener('pagehide', function () { hide(true); });
  // Kept whole by the browser and brought back: the save is no longer held.
  window.addEventListener('pageshow', function (e) { if (e.persisted) location.reload(); });

  // No scrolling, zooming or selecting under a finger.
  ['touchstart', 'touchmove', 'gesturestart', 'dblclick'].forEach(function (ev) {
    document.addEventListener(ev, function (e) { if (e.cancelable) e.preventDefault(); }, { passive: false });
  });

  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch(function (e) { console.log('regrow: no offline play: ' + e); });
  }
})();
