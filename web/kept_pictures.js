// The pictures and labels the game drew before its first frame, kept in
// IndexedDB for the next start of the same build
// (src/platform/web/browser_pictures.cpp): a repeat start copies their pixels
// instead of rasterising pictures and drawing text. The page reads them while
// the game downloads (Module.regrowKept, web/page.js), and only for a build
// whose files carry their content hash. The game never waits on a failure
// here: it then rasterises, as on a first visit.
(function () {
  if (!Module.regrowKept) return;
  var STORE = 'pictures';
  var kept = new Map();  // key -> record, read before the game starts
  var used = new Set();  // keys drawn by this start
  var waiting = [];  // [key, record] made by this start, to be written
  var db = null, revision = '';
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
      waiting.push([key, { revision: revision, shape: Array.from(shape), pixels: pixels.slice().buffer }]);
    },
    // After the first frame: what it did not draw goes, and what it made is
    // written, a picture a task (handing storage a screen's pixels is
    // milliseconds of the page's thread: not while the start is made).
    forget: function () {
      var unused = [];
      kept.forEach(function (r, key) { if (!used.has(key)) unused.push(key); });
      kept.clear();
      if (unused.length) write(function (s) { unused.forEach(function (key) { s.delete(key); }); });
      function next() {
        var w = waiting.shift();
        if (!w) return;
        write(function (s) { s.put(w[1], w[0]); });
        setTimeout(next, 0);
      }
      setTimeout(next, 0);
    },
    // How many images this start took and kept (for the tests).
    counts: function () { return { taken: counts.taken, kept: counts.kept }; }
  };
  Module.preRun = Module.preRun || [];
  if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
  Module.preRun.push(function () {
    addRunDependency('regrow-pictures');
    Module.regrowKept.then(function (read) {
      db = read.db;
      kept = read.kept;
      revision = read.revision;
      removeRunDependency('regrow-pictures');
    });
  });
})();
