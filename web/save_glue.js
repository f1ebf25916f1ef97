// Saves in the browser. The game's save folder /save lives in memory (the
// SQLite store commits there every frame); this copies it to and from
// IndexedDB. Before the game starts, the stored files are put back. On the
// game's call (every 2 s, and when the page is hidden or closed, always right
// after a flush and a truncating checkpoint) every file is read in that same
// instant and the changed ones are written in one transaction, so IndexedDB
// only ever holds a consistent folder.
var regrowSaveDb = null;
var regrowSaved = {};  // name -> bytes as last written
Module.regrowSyncsDone = 0;

// Puts the stored files back into /save, then calls done.
function regrowLoadSave(done) {
  var req;
  try {
    req = indexedDB.open('regrow', 1);
  } catch (e) {
    console.warn('regrow: no IndexedDB, saves last as long as the page: ' + e);
    done();
    return;
  }
  req.onupgradeneeded = function () { req.result.createObjectStore('files'); };
  req.onerror = function () {
    console.warn('regrow: IndexedDB cannot be opened, saves last as long as the page');
    done();
  };
  req.onsuccess = function () {
    var db = req.result;
    var tx = db.transaction('files', 'readonly');
    var cursor = tx.objectStore('files').openCursor();
    cursor.onsuccess = function () {
      var c = cursor.result;
      if (!c) return;
      var name = String(c.key);
      // Only plain names: a stored key can never reach outside the folder.
      if (/^[A-Za-z0-9._-]+$/.test(name) && name !== '.' && name !== '..') {
        var bytes = new Uint8Array(c.value);
        FS.writeFile('/save/' + name, bytes);
        regrowSaved[name] = bytes;
      }
      c.continue();
    };
    tx.oncomplete = function () {
      regrowSaveDb = db;
      done();
    };
    tx.onerror = tx.onabort = function () {
      console.warn('regrow: the stored save could not be read');
      regrowSaveDb = db;
      done();
    };
  };
}

Module.preRun = Module.preRun || [];
if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
Module.preRun.push(function () {
  try { FS.mkdir('/save'); } catch (e) { /* already there */ }
  if (typeof indexedDB === 'undefined' || typeof window === 'undefined') return;
  addRunDependency('regrow-save');
  var done = function () { removeRunDependency('regrow-save'); };
  if (!(navigator.locks && navigator.locks.request)) {
    regrowLoadSave(done);
    return;
  }
  // One game per save, as on the desktop: a second tab would overwrite the
  // first one's save with its own. The lock is held as long as the page; a
  // page being reloaded gets a moment for the one before it to let go.
  var abort = new AbortController();
  var timer = setTimeout(function () { abort.abort(); }, 2000);
  navigator.locks.request('regrow-save', { signal: abort.signal }, function () {
    clearTimeout(timer);
    regrowLoadSave(done);
    return new Promise(function () {});
  }).catch(function (e) {
    if (e && e.name !== 'AbortError') {
      console.warn('regrow: no lock on the save (' + e + '); it is used anyway');
      regrowLoadSave(done);
      return;
    }
    Module.regrowRefused = true;
    if (Module.showRefusal) Module.showRefusal('regrow is already open in another tab or window.');
    console.warn('regrow: the save is open in another tab; this one does not start');
  });
});

function regrowSame(a, b) {
  if (!a || a.length !== b.length) return false;
  for (var i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

Module.regrowPersist = function () {
  if (!regrowSaveDb) return;
  var now = {}, puts = [], dels = [];
  FS.readdir('/save').forEach(function (name) {
    // The shared-memory index is rebuilt from the log when the save opens;
    // the lock file belongs to the running page only.
    if (name === '.' || name === '..' || /-shm$|\.lock$/.test(name)) return;
    var bytes = FS.readFile('/save/' + name);
    now[name] = true;
    if (!regrowSame(regrowSaved[name], bytes)) puts.push([name, bytes]);
  });
  Object.keys(regrowSaved).forEach(function (name) { if (!now[name]) dels.push(name); });
  if (!puts.length && !dels.length) {
    Module.regrowSyncsDone++;
    return;
  }
  var tx = regrowSaveDb.transaction('files', 'readwrite');
  var store = tx.objectStore('files');
  puts.forEach(function (p) { store.put(p[1], p[0]); });
  dels.forEach(function (n) { store.delete(n); });
  tx.oncomplete = function () {
    puts.forEach(function (p) { regrowSaved[p[0]] = p[1]; });
    dels.forEach(function (n) { delete regrowSaved[n]; });
    Module.regrowSyncsDone++;
  };
  tx.onerror = tx.onabort = function () { console.warn('regrow: the save could not be written to IndexedDB'); };
};
