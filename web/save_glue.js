// Saves in the browser. The game's save folder /save lives in memory (the
// SQLite store commits there every frame); this copies it to and from
// IndexedDB. Before the game starts, the stored files are put back. On the
// game's call (every 2 s, and when the page is hidden or closed, always right
// after a flush and a truncating checkpoint) every file is read in that same
// instant and the changed ones are written in one transaction, so IndexedDB
// only ever holds a consistent folder.
//
// A page going away may not finish that transaction, so each hide also keeps
// the whole folder in localStorage, which is written at once; the next start
// takes it if it is newer than what IndexedDB holds.
var regrowSaveDb = null;
var regrowSaved = {};  // name -> bytes as IndexedDB holds them (null: an entry to replace or remove)
var regrowCopies = 0;  // the number of the last copy begun; IndexedDB keeps that of the last one done
var regrowStorageGone = false;
var REGROW_COPIES_KEY = '/copies';  // not a file name, as the guard's lease
var REGROW_PENDING_KEY = 'regrow-pending';
var REGROW_MAX_FILE = 64 << 20;  // far above any save: a larger entry is damage
Module.regrowSyncsDone = 0;

function regrowPlainName(name) {
  return typeof name === 'string' && /^[A-Za-z0-9._-]+$/.test(name) && name !== '.' && name !== '..';
}

// The folder's files the store needs again: the shared-memory index is
// rebuilt from the log when the save opens, the lock file belongs to the
// running page only.
function regrowFolder() {
  var files = {};
  FS.readdir('/save').forEach(function (name) {
    if (regrowPlainName(name) && !/-shm$|\.lock$/.test(name)) files[name] = FS.readFile('/save/' + name);
  });
  return files;
}

// The bytes a stored entry holds, or why it is damaged.
function regrowBytes(v) {
  var bytes = null;
  if (v instanceof ArrayBuffer) bytes = new Uint8Array(v);
  else if (ArrayBuffer.isView(v)) bytes = new Uint8Array(v.buffer, v.byteOffset, v.byteLength);
  else return { why: (v === null ? 'null' : typeof v) + ', not bytes' };
  if (bytes.length > REGROW_MAX_FILE) return { why: bytes.length + ' bytes' };
  return { bytes: bytes };
}

function regrowDamaged(name, why) {
  console.warn('regrow: the stored ' + name + ' is damaged (' + why + '); the save is read without it');
  regrowSaved[name] = null;  // the next copy replaces or removes it
}

function regrowToText(bytes) {
  var parts = [];
  for (var i = 0; i < bytes.length; i += 0x8000) parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000)));
  return btoa(parts.join(''));
}

function regrowFromText(text) {
  var s = atob(text), bytes = new Uint8Array(s.length);
  for (var i = 0; i < s.length; i++) bytes[i] = s.charCodeAt(i);
  return bytes;
}

// The copy kept at a hide, if it is whole: { n, files: { name: base64 } }.
function regrowPendingCopy(p) {
  if (!p || typeof p !== 'object' || typeof p.n !== 'number' || !p.files || typeof p.files !== 'object') return null;
  var files = {};
  try {
    Object.keys(p.files).forEach(function (name) {
      if (!regrowPlainName(name) || typeof p.files[name] !== 'string') throw new Error(name);
      files[name] = regrowFromText(p.files[name]);
    });
  } catch (e) {
    console.warn('regrow: the copy kept when the page went is damaged; IndexedDB\'s is used');
    return null;
  }
  return { n: p.n, files: files };
}

function regrowStoredPending() {
  try {
    var text = localStorage.getItem(REGROW_PENDING_KEY);
    return text ? JSON.parse(text) : null;
  } catch (e) {
    return null;
  }
}

// After IndexedDB's files: the copy kept when the page last went, if it is
// newer, replaces the whole folder.
function regrowMergePending(storedCopies) {
  var newest = null;
  [regrowStoredPending(), RegrowGuard.handedOver].forEach(function (p) {
    var c = regrowPendingCopy(p);
    if (c && c.n > storedCopies && (!newest || c.n > newest.n)) newest = c;
  });
  regrowCopies = Math.max(storedCopies, newest ? newest.n : 0);
  if (!newest) return;
  Module.regrowPendingTaken = newest.n;  // for the tests
  Object.keys(regrowFolder()).forEach(function (name) {
    if (!(name in newest.files)) FS.unlink('/save/' + name);
  });
  Object.keys(newest.files).forEach(function (name) { FS.writeFile('/save/' + name, newest.files[name]); });
}

function regrowOpenDb(done, quiet) {
  var req;
  try {
    req = indexedDB.open('regrow', 1);
  } catch (e) {
    console.warn('regrow: no IndexedDB, saves last as long as the page: ' + e);
    done(null);
    return;
  }
  req.onupgradeneeded = function () {
    if (!req.result.objectStoreNames.contains('files')) req.result.createObjectStore('files');
  };
  req.onerror = function (e) {
    e.preventDefault();
    if (!quiet) console.warn('regrow: IndexedDB cannot be opened, saves last as long as the page');
    done(null);
  };
  req.onsuccess = function () {
    var db = req.result;
    db.onversionchange = function () { db.close(); };
    // The browser closes it when the site's data is cleared.
    db.onclose = function () { regrowStorageLost(db); };
    done(db);
  };
}

// Puts the stored files back into /save, then calls done. Each entry is read
// on its own: one that cannot be read or is not bytes is left out, and the
// store then finds the save damaged or missing and takes its newest backup.
function regrowLoadSave(db, done) {
  var storedCopies = 0;
  var finish = function () {
    try {
      regrowMergePending(storedCopies);
    } catch (e) {
      console.warn('regrow: the copy kept when the page went could not be used: ' + e);
    }
    regrowSaveDb = db;
    done();
  };
  if (!db) {  // without IndexedDB only the copy kept at the last hide is there
    finish();
    return;
  }
  var tx;
  try {
    tx = db.transaction('files', 'readonly');
  } catch (e) {
    console.warn('regrow: the stored save could not be read: ' + e);
    finish();
    return;
  }
  var store = tx.objectStore('files');
  store.getAllKeys().onsuccess = function (e) {
    e.target.result.forEach(function (key) {
      if (key === REGROW_COPIES_KEY) {
        store.get(key).onsuccess = function (g) {
          if (typeof g.target.result === 'number') storedCopies = g.target.result;
        };
        return;
      }
      // Only plain names: a stored key can never reach outside the folder.
      if (!regrowPlainName(key)) return;
      var get = store.get(key);
      get.onerror = function (g) {
        g.preventDefault();  // the rest still loads
        regrowDamaged(key, 'unreadable');
      };
      get.onsuccess = function () {
        var got = regrowBytes(get.result);
        if (!got.bytes) return regrowDamaged(key, got.why);
        try {
          FS.writeFile('/save/' + key, got.bytes);
          regrowSaved[key] = got.bytes;
        } catch (err) {
          regrowDamaged(key, String(err));
        }
      };
    });
  };
  tx.oncomplete = finish;
  tx.onabort = function () {
    console.warn('regrow: the stored save could not be read');
    finish();
  };
}

// The site's data was cleared while the game plays: the game goes on, and
// the next copy writes the whole folder into a new database.
var regrowReopening = false;
function regrowStorageLost(db) {
  if (regrowStorageGone || (db && db !== regrowSaveDb)) return;
  regrowStorageGone = true;
  regrowSaveDb = null;
  regrowSaved = {};
  if (Module.showNotice) Module.showNotice('The browser\'s stored data was cleared: regrow goes on and saves again.');
  console.warn('regrow: the stored save was removed by the browser; it is written again');
  regrowReopen();
}

// Tried again at each copy while the browser is still clearing.
function regrowReopen() {
  if (regrowReopening) return;
  regrowReopening = true;
  regrowOpenDb(function (fresh) {
    if (!fresh) {
      regrowReopening = false;
      return;
    }
    RegrowGuard.retake(fresh, function (ok) {
      regrowReopening = false;
      if (!ok) return;
      regrowStorageGone = false;
      regrowSaveDb = fresh;
    });
  }, true);
}

Module.preRun = Module.preRun || [];
if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
Module.preRun.push(function () {
  try { FS.mkdir('/save'); } catch (e) { /* already there */ }
  if (typeof indexedDB === 'undefined' || typeof window === 'undefined') return;
  addRunDependency('regrow-save');
  RegrowGuard.onLost = function () { if (Module.onSaveLost) Module.onSaveLost(); };
  RegrowGuard.wait(regrowOpenDb, function () {
    Module.regrowRefused = true;
    if (Module.showRefusal) Module.showRefusal('regrow is open in another tab or window; it starts here once that one closes.');
    console.warn('regrow: the save is open in another tab; this one starts once it closes');
  }, function (db) {
    regrowLoadSave(db, function () {
      Module.regrowRefused = false;
      if (Module.onGranted) Module.onGranted();
      removeRunDependency('regrow-save');
    });
  });
});

function regrowSame(a, b) {
  if (!a || a.length !== b.length) return false;
  for (var i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

Module.regrowPersist = function () {
  if (regrowStorageGone && RegrowGuard.holding) regrowReopen();
  if (!regrowSaveDb || !RegrowGuard.holding) return;
  var now = regrowFolder(), puts = [], dels = [];
  Object.keys(now).forEach(function (name) { if (!regrowSame(regrowSaved[name], now[name])) puts.push([name, now[name]]); });
  Object.keys(regrowSaved).forEach(function (name) { if (!(name in now)) dels.push(name); });
  if (!puts.length && !dels.length) {
    Module.regrowSyncsDone++;
    return;
  }
  var db = regrowSaveDb, tx;
  try {
    tx = db.transaction('files', 'readwrite');
  } catch (e) {  // closing: the site's data is being cleared
    regrowStorageLost(db);
    return;
  }
  var n = ++regrowCopies;
  var store = tx.objectStore('files');
  RegrowGuard.fence(store, tx);
  puts.forEach(function (p) { store.put(p[1], p[0]); });
  dels.forEach(function (name) { store.delete(name); });
  store.put(n, REGROW_COPIES_KEY);
  tx.oncomplete = function () {
    puts.forEach(function (p) { regrowSaved[p[0]] = p[1]; });
    dels.forEach(function (name) { delete regrowSaved[name]; });
    Module.regrowSyncsDone++;
  };
  tx.onabort = function () {
    if (!RegrowGuard.holding) return;  // another tab plays: nothing of this one may be written
    if (db !== regrowSaveDb) return;
    console.warn('regrow: the save could not be written to IndexedDB (' + tx.error + ')');
  };
};

// At a hide, right after a copy began: the whole folder, written at once,
// unless IndexedDB already holds it. Returns it for the tab that plays next.
Module.regrowKeepPending = function () {
  if (!RegrowGuard.holding) return null;
  var now = regrowFolder(), names = Object.keys(now);
  var held = regrowSaveDb && names.length === Object.keys(regrowSaved).length &&
             names.every(function (name) { return regrowSame(regrowSaved[name], now[name]); });
  if (held) return null;
  var p = { n: regrowCopies, files: {} };
  names.forEach(function (name) { p.files[name] = regrowToText(now[name]); });
  try {
    localStorage.setItem(REGROW_PENDING_KEY, JSON.stringify(p));
  } catch (e) {
    console.warn('regrow: no room to keep the last seconds at a hide (' + e + ')');
  }
  return p;
};
