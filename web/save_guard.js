// One game per save, as on the desktop: a second tab would overwrite the
// first one's save with its own. It waits, says so, and starts by itself once
// the first one is gone.
//
// Where the page has Web Locks (a secure address) the lock does it. A page on
// plain http (a phone opening a computer's LAN address) has none: there the
// playing tab holds a lease in the save's own IndexedDB store and renews it,
// and every copy of the save checks it in the same transaction, so a tab that
// lost it can never write. A closing tab hands over at once, through a
// BroadcastChannel to the tabs waiting and through localStorage to the page
// that replaces it on a reload.
var RegrowGuard = (function () {
  var LEASE_KEY = '/lease';  // never a file name: the loader leaves it alone
  var RELEASED_KEY = 'regrow-released';
  var LEASE_MS = 5000, RENEW_MS = 1000, RETRY_MS = 1000, SAY_WAITING_MS = 400;
  var me = Date.now().toString(36) + '-' + Math.random().toString(36).slice(2);
  var channel = null;  // opened by the page only: under node it would keep the process alive

  var guard = {
    holding: false,
    useLock: !!(typeof navigator !== 'undefined' && navigator.locks && navigator.locks.request),
    handedOver: null,  // what the tab that closed last left behind (its copy of the save)
    onLost: null,
  };
  var retryNow = null, renewTimer = null, released = {};

  function listen() {
    try {
      channel = new BroadcastChannel('regrow-save');
    } catch (e) {
      return;  // an old browser: a waiting tab finds out at its next retry
    }
    channel.onmessage = function (e) {
      var m = e.data || {};
      if (typeof m.released !== 'string') return;
      released[m.released] = true;
      if (m.pending) guard.handedOver = m.pending;
      if (retryNow) retryNow();
    };
  }

  function releasedBefore(id) {
    if (released[id]) return true;
    try {
      return localStorage.getItem(RELEASED_KEY) === id;
    } catch (e) {
      return false;
    }
  }

  function sane(lease) {
    return lease && typeof lease === 'object' && typeof lease.id === 'string' && typeof lease.until === 'number';
  }

  // Whether this tab may play: the lease is free, ours, run out, or handed
  // over; if so it is ours for another LEASE_MS. A damaged lease is free.
  function free(lease) {
    return !sane(lease) || lease.id === me || lease.until < Date.now() || releasedBefore(lease.id);
  }

  function take(db, done) {
    var tx, taken = false;
    try {
      tx = db.transaction('files', 'readwrite');
    } catch (e) {
      done(null, e);
      return;
    }
    var store = tx.objectStore('files');
    store.get(LEASE_KEY).onsuccess = function (e) {
      taken = free(e.target.result);
      if (taken) store.put({ id: me, until: Date.now() + LEASE_MS }, LEASE_KEY);
    };
    tx.oncomplete = function () { done(taken); };
    tx.onabort = function () { done(null, tx.error); };
  }

  function renewing(db) {
    clearInterval(renewTimer);
    renewTimer = setInterval(function () {
      if (!guard.holding) return;
      take(db, function (ok) {
        // An error is left to the save's copy, which reopens the database.
        if (ok === false) lose();
      });
    }, RENEW_MS);
  }

  function lose() {
    if (!guard.holding) return;
    guard.holding = false;
    clearInterval(renewTimer);
    console.warn('regrow: another tab took over the save; this one waits for it');
    if (guard.onLost) guard.onLost();
  }

  // Calls onWaiting (once) if the save is in use, then onGranted once this
  // tab may play. `openDb(cb)` gives the save's database (or null).
  guard.wait = function (openDb, onWaiting, onGranted) {
    if (!channel) listen();
    var said = false;
    var sayWaiting = function () {
      if (!said && !guard.holding) {
        said = true;
        onWaiting();
      }
    };
    if (guard.useLock) {
      var timer = setTimeout(sayWaiting, SAY_WAITING_MS);
      navigator.locks.request('regrow-save', function () {
        clearTimeout(timer);
        guard.holding = true;
        openDb(onGranted);
        return new Promise(function () {});  // held as long as the page
      }).catch(function (e) {
        clearTimeout(timer);
        console.warn('regrow: no lock on the save (' + e + '); a lease guards it');
        guard.useLock = false;
        guard.wait(openDb, onWaiting, onGranted);
      });
      return;
    }
    openDb(function (db) {
      if (!db) {  // no IndexedDB: nothing is kept, so nothing to guard
        guard.holding = true;
        onGranted(null);
        return;
      }
      var timer = null;
      var attempt = function () {
        clearTimeout(timer);
        retryNow = null;
        take(db, function (ok) {
          if (ok === null) {  // the lease cannot be written: nor can the save
            guard.holding = true;
            onGranted(db);
          } else if (ok) {
            guard.holding = true;
            renewing(db);
            onGranted(db);
          } else {
            sayWaiting();
            retryNow = attempt;
            timer = setTimeout(attempt, RETRY_MS);
          }
        });
      };
      attempt();
    });
  };

  // The same database opened again (the site's data was cleared): the lease
  // is taken anew. done(true) when this tab still plays.
  guard.retake = function (db, done) {
    if (guard.useLock) {
      done(true);
      return;
    }
    take(db, function (ok) {
      if (ok === false) {
        lose();
        done(false);
        return;
      }
      renewing(db);
      done(true);
    });
  };

  // Added to a copy of the save: the copy is abandoned unless this tab still
  // holds the lease, which the copy then renews.
  guard.fence = function (store, tx) {
    if (guard.useLock) return;
    store.get(LEASE_KEY).onsuccess = function (e) {
      if (!free(e.target.result)) {
        tx.abort();
        lose();
        return;
      }
      store.put({ id: me, until: Date.now() + LEASE_MS }, LEASE_KEY);
    };
  };

  // The page goes: the next tab or page may play at once. `pending` is the
  // copy of the save that may not have reached IndexedDB.
  guard.release = function (pending) {
    if (!guard.holding) return;
    guard.holding = false;
    clearInterval(renewTimer);
    try {
      localStorage.setItem(RELEASED_KEY, me);
    } catch (e) { /* the waiting tabs still hear it, and the lease runs out */ }
    if (channel) {
      try {
        channel.postMessage({ released: me, pending: pending || null });
      } catch (e) { /* as above */ }
    }
  };

  return guard;
})();
