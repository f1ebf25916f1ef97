// Pictures the game drew before its first frame, kept in IndexedDB for the
// next start of the same build (src/platform/web/browser_pictures.cpp): a
// repeat start copies their pixels instead of rasterising them. Only a build
// whose files carry their content hash keeps them, those names being its
// revision; what another build kept is dropped. The game never waits on a
// failure here: it then rasterises, as on a first visit.
(function () {
  var named = function (f) { return Module.locateFile ? Module.locateFile(f) : f; };
  var revision = named('regrow.wasm') + ' ' + named('regrow.data');
  if (revision === 'regrow.wasm regrow.data' || typeof indexedDB === 'undefined') return;
  var STORE = 'pictures';
  var kept = new Map();  // key -> record, read before the game starts
  var used = new Set();  // keys drawn by this start
  var db = null;

  function valid(r) {
    return r && typeof r === 'object' && r.revision === revision && r.pixels instanceof ArrayBuffer &&
           r.w > 0 && r.h > 0 && r.pixels.byteLength === 4 * r.w * r.h && typeof r.format === 'number';
  }
  var loaded = new Promise(function (resolve) {
    var over = false;
    function done() { if (!over) { over = true; resolve(); } }
    setTimeout(done, 3000);  // storage that does not answer: start without them
    var req;
    try { req = indexedDB.open('regrow-pictures', 1); } catch (e) { done(); return; }
    req.onupgradeneeded = function () { req.result.createObjectStore(STORE); };
    req.onerror = req.onblocked = done;
    req.onsuccess = function () {
      db = req.result;
      // Another page deletes or upgrades it: let it.
      db.onversionchange = function () { db.close(); db = null; };
      db.onclose = function () { db = null; };
      try {
        var tx = db.transaction(STORE, 'readwrite');
        tx.oncomplete = tx.onerror = tx.onabort = done;
        tx.objectStore(STORE).openCursor().onsuccess = function (e) {
          var c = e.target.result;
          if (!c) return;
          if (valid(c.value)) kept.set(c.key, c.value);
          else c.delete();
          c.continue();
        };
      } catch (e) { done(); }
    };
  });
  function write(fn) {
    if (!db) return;
    try { fn(db.transaction(STORE, 'readwrite').objectStore(STORE)); } catch (e) { db = null; }
  }

  Module.regrowPictures = {
    // The pixel format of the picture kept under key at w x h; 0: none.
    format: function (key, w, h) {
      var r = kept.get(key);
      return r && r.w === w && r.h === h ? r.format : 0;
    },
    // Its pixels into the game's memory: 2 opaque, 1 not, 0 none.
    take: function (key, into) {
      var r = kept.get(key);
      if (!r || r.pixels.byteLength !== into.length) return 0;
      into.set(new Uint8Array(r.pixels));
      kept.delete(key);
      used.add(key);
      return r.opaque ? 2 : 1;
    },
    keep: function (key, w, h, format, opaque, pixels) {
      used.add(key);
      var pixelsCopy = pixels.slice().buffer;
      write(function (s) { s.put({ revision: revision, w: w, h: h, format: format, opaque: opaque, pixels: pixelsCopy }, key); });
    },
    // After the first frame: what it did not draw goes.
    forget: function () {
      var unused = [];
      kept.forEach(function (r, key) { if (!used.has(key)) unused.push(key); });
      kept.clear();
      if (unused.length) write(function (s) { unused.forEach(function (key) { s.delete(key); }); });
    }
  };
  Module.preRun = Module.preRun || [];
  if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
  Module.preRun.push(function () {
    addRunDependency('regrow-pictures');
    loaded.then(function () { removeRunDependency('regrow-pictures'); });
  });
})();
