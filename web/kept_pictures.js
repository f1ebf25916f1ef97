// The pictures and labels the game drew before its first frame, kept in
// IndexedDB for the next start of the same build
// (src/platform/web/browser_pictures.cpp): a repeat start copies their pixels
// instead of rasterising pictures and drawing text. Only a build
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

  // shape: width, height, SDL pixel format and the image's two numbers.
  function valid(r) {
    return r && typeof r === 'object' && r.revision === revision && r.pixels instanceof ArrayBuffer &&
           Array.isArray(r.shape) && r.shape.length === 5 && r.shape.every(Number.isInteger) &&
           r.shape[0] > 0 && r.shape[1] > 0 && r.pixels.byteLength === 4 * r.shape[0] * r.shape[1];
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

  var counts = { taken: 0, kept: 0 };
  Module.regrowPictures = {
    shape: function (key) {
      var r = kept.get(key);
      return r ? r.shape : null;
    },
    // Its pixels into the game's memory: 1 when taken.
    take: function (key, into) {
      var r = kept.get(key);
      if (!r || r.pixels.byteLength !== into.length) return 0;
      into.set(new Uint8Array(r.pixels));
      kept.delete(key);
      used.add(key);
      counts.taken++;
      return 1;
    },
    keep: function (key, shape, pixels) {
      used.add(key);
      counts.kept++;
      var record = { revision: revision, shape: Array.from(shape), pixels: pixels.slice().buffer };
      write(function (s) { s.put(record, key); });
    },
    // After the first frame: what it did not draw goes.
    forget: function () {
      var unused = [];
      kept.forEach(function (r, key) { if (!used.has(key)) unused.push(key); });
      kept.clear();
      if (unused.length) write(function (s) { unused.forEach(function (key) { s.delete(key); }); });
    },
    // How many images this start took and kept (for the tests).
    counts: function () { return { taken: counts.taken, kept: counts.kept }; }
  };
  Module.preRun = Module.preRun || [];
  if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
  Module.preRun.push(function () {
    addRunDependency('regrow-pictures');
    loaded.then(function () { removeRunDependency('regrow-pictures'); });
  });
})();
