// The web save across tabs, reloads, damaged entries and cleared site data,
// and the page's habits (sound when hidden, the back gesture, the debug log).
// Called by run.js with its helpers.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve } = require('../../scripts/web/serve.js');

// A plain-http name for this machine: a page there is not a secure context
// (no Web Locks, no service worker), as a phone on a LAN address is.
const PLAIN = 'regrow.test';
const RESOLVE = [`--host-resolver-rules=MAP ${PLAIN} 127.0.0.1`];

module.exports = async function saveTabs(t) {
  const { launch, openGame, hook, tap, waitFor, sleep, record, check } = t;
  const VIEW = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'regrow-web-tabs-'));
  const server = await serve(t.webDir);
  const port = server.address().port;
  const log = [];
  const scene = async (page) => (await hook(page, 'scene')).trim();
  const taps = async (page) => record(await hook(page, 'keys'), 'MyTapData')?.tapCount;
  const synced = async (page) => {
    const n = await page.evaluate(() => Module.regrowSyncsDone);
    await waitFor('a copy in IndexedDB', async () => (await page.evaluate(() => Module.regrowSyncsDone)) > n, 8000);
  };
  const tapPile = async (page, n) => {
    await page.bringToFront();  // a tab behind another gets no touches
    for (let i = 0; i < n; i++) {
      await tap(page, 540, 880);
      await sleep(90);
    }
  };
  const enter = async (page, button) => {
    await tap(page, 540, button === 'new' ? 750 : 920);
    await waitFor('the game scene', async () => (await scene(page)) === 'Game');
    await sleep(300);
  };
  const errors = () => log.filter((l) => l.startsWith('pageerror'));
  const idb = (page, fn, arg) => page.evaluate((body, a) => new Promise((resolve, reject) => {
    const open = indexedDB.open('regrow', 1);
    open.onerror = () => reject(new Error('no IndexedDB'));
    open.onsuccess = () => {
      const db = open.result;
      const tx = db.transaction('files', 'readwrite');
      const out = new Function('store', 'a', body)(tx.objectStore('files'), a);  // eslint-disable-line no-new-func
      tx.oncomplete = async () => { db.close(); resolve(await out); };
      tx.onerror = () => reject(new Error('IndexedDB: ' + tx.error));
    };
  }), fn, arg);
  let browser;
  try {
    browser = await launch(profile, RESOLVE);
    const open = async (url) => {
      const page = await browser.newPage();
      page.on('console', (m) => log.push(m.text()));
      page.on('pageerror', (e) => log.push('pageerror: ' + e.message));
      await page.setViewport(VIEW);
      await page.goto(url);
      return page;
    };

    // One game per save on a secure address (Web Locks) and on plain http
    // (the lease): the second tab waits, and taps there count for nothing;
    // it starts by itself once the first closes and continues the first
    // one's game; a reload right after taps keeps them.
    for (const [host, secure] of [['127.0.0.1', true], [PLAIN, false]]) {
      const url = `http://${host}:${port}/index.html`;
      const first = await openGame(browser, url, log);
      await first.setViewport(VIEW);
      const ctx = await first.evaluate(() => [window.isSecureContext, !!navigator.locks]);
      check(ctx[0] === secure && ctx[1] === secure, `${host}: secure context and Web Locks ${ctx}`);
      await enter(first, 'new');
      await tapPile(first, 10);
      const second = await open(url);
      await waitFor('the second tab to wait', () => second.evaluate(() => window.Module && Module.regrowRefused === true));
      const waiting = await second.evaluate(() => [document.getElementById('status').textContent, !!Module.firstFrameMs]);
      check(waiting[0].includes('another tab') && !waiting[1], `${host}: a second tab waits (${waiting[0]})`);
      await tapPile(second, 5);
      await tapPile(first, 10);
      const played = await taps(first);  // closed at once: its last taps may be in no copy yet
      const closed = Date.now();
      await first.close();
      await second.waitForFunction(() => window.Module && Module.firstFrameMs > 0, { timeout: 20000 })
        .catch(() => {});
      const started = await second.evaluate(() => !!(window.Module && Module.firstFrameMs > 0));
      check(started, `${host}: it starts by itself once the first closes (${Date.now() - closed} ms)`);
      if (!started) continue;
      await enter(second, 'continue');
      const continued = await taps(second);
      check(played === 20 && continued === 20, `${host}: the save holds only the playing tab's taps (${played}, ${continued})`);

      await tapPile(second, 6);
      const before = await taps(second);
      await second.reload();
      await second.waitForFunction(() => window.Module && Module.firstFrameMs > 0, { timeout: 30000 });
      await enter(second, 'continue');
      const after = await taps(second);
      const how = await second.evaluate(() => (Module.regrowPendingTaken ? 'the copy kept at the hide' : 'IndexedDB'));
      check(before === 26 && after === 26, `${host}: a reload right after taps keeps them (${before}, then ${after}, from ${how})`);
      if (secure) {
        // The page's habits, on the secure address.
        const audio = () => second.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
        const cdp = await second.target().createCDPSession();
        const { windowId } = await cdp.send('Browser.getWindowForTarget');
        const playing = await audio();
        await cdp.send('Browser.setWindowBounds', { windowId, bounds: { windowState: 'minimized' } });
        await waitFor('the page hidden', () => second.evaluate(() => document.visibilityState === 'hidden'), 5000);
        const hidden = await waitFor('the sound held', async () => ((await audio()) === 'suspended' ? 'suspended' : null), 3000)
          .catch(() => audio());
        await cdp.send('Browser.setWindowBounds', { windowId, bounds: { windowState: 'normal' } });
        const shown = await waitFor('the sound back', async () => ((await audio()) === 'running' ? 'running' : null), 3000)
          .catch(() => audio());
        check(playing === 'running' && hidden === 'suspended' && shown === 'running',
              `a hidden page's sound stops and comes back when shown (${playing}, ${hidden}, ${shown})`);

        // Clearing the site's data while playing: the game goes on, says so
        // in one line, and the next copy saves it again.
        await cdp.send('Storage.clearDataForOrigin', { origin: `http://${host}:${port}`, storageTypes: 'all' });
        const notice = await waitFor('the notice', () => second.evaluate(() => {
          const n = document.getElementById('notice');
          return n && n.style.display !== 'none' ? n.textContent : null;
        }), 8000).catch(() => null);
        check(!!notice && notice.includes('cleared'), `clearing the site's data says so (${notice})`);
        await tapPile(second, 4);
        await synced(second);
        const cleared = await taps(second);
        await second.reload();
        await second.waitForFunction(() => window.Module && Module.firstFrameMs > 0, { timeout: 30000 });
        await enter(second, 'continue');
        const kept = await taps(second);
        check(cleared === 30 && kept === 30, `and the game plays on and is saved again (${cleared}, then ${kept})`);
      } else {
        // A stored entry of the wrong type, size or shape is damage: beside a
        // damaged save the rest loads and the good backup continues the game.
        await synced(second);
        const good = await idb(second, `return new Promise((r) => {
          store.get('regrow.db').onsuccess = (e) => r(Array.from(e.target.result)); });`);
        await second.close();
        const blank = await open(url.replace('index.html', 'manifest.webmanifest'));
        await idb(blank, `
          const backup = new Uint8Array(a);
          backup[18] = backup[19] = 1;  // a rollback journal, as the store's backups
          new DataView(backup.buffer).setUint32(60, 7);  // backup number 7
          store.put(new TextEncoder().encode('this is not a database, not at all'), 'regrow.db');
          store.put(-1, 'regrow.db-wal');  // once: "Invalid typed array length: -1", and the backup never read
          store.put({ not: 'bytes' }, 'regrow.db-frames');
          store.put('a string', 'regrow.db.bak-0');
          store.put(backup, 'regrow.db.bak-1');
          store.put(new Uint8Array(3), ['not', 'a', 'name']);`, good);
        await blank.close();
        const before = errors().length;
        const page = await openGame(browser, url, log);
        await page.setViewport(VIEW);
        const shown = (await hook(page, 'dump Canvas/MainMenu/Continue')).includes('shown=1');
        if (shown) await enter(page, 'continue');
        const restored = shown ? await taps(page) : null;
        check(restored === 26 && errors().length === before,
              `damaged entries beside a damaged save: the backup continues the game, no page error ` +
              `(${restored}, ${errors().slice(before)})`);
        await synced(page);
        const types = await idb(page, `return new Promise((r) => { const out = {};
          ['regrow.db-wal', 'regrow.db-frames', 'regrow.db.bak-0'].forEach((k) => { store.get(k).onsuccess = (e) => {
            const v = e.target.result;
            out[k] = v === undefined ? 'none' : v instanceof Uint8Array ? 'bytes' : typeof v; }; });
          store.transaction.addEventListener('complete', () => r(out)); });`);
        check(Object.values(types).every((v) => v !== 'number' && v !== 'object' && v !== 'string'),
              `the next copy replaces or removes them (${JSON.stringify(types)})`);
        await page.close();

        // A tab frozen past its lease (as a phone does to a tab behind
        // others) loses the save to the waiting one; come back, it writes
        // nothing and waits in turn.
        const frozen = await openGame(browser, url, log);
        await frozen.setViewport(VIEW);
        await enter(frozen, 'continue');
        const next = await open(url);
        await waitFor('the next tab to wait', () => next.evaluate(() => window.Module && Module.regrowRefused === true));
        const cdp = await frozen.target().createCDPSession();
        await cdp.send('Page.setWebLifecycleState', { state: 'frozen' });
        await next.waitForFunction(() => window.Module && Module.firstFrameMs > 0, { timeout: 20000 });
        await enter(next, 'continue');
        await tapPile(next, 3);
        await cdp.send('Page.setWebLifecycleState', { state: 'active' });
        const gaveWay = await waitFor('the frozen tab to wait', () => frozen.evaluate(() =>
          window.Module && Module.regrowRefused === true && !Module.firstFrameMs), 30000).catch(() => false);
        await synced(next);
        await next.close();
        await frozen.bringToFront();
        await frozen.waitForFunction(() => window.Module && Module.firstFrameMs > 0, { timeout: 20000 });
        await enter(frozen, 'continue');
        const last = await taps(frozen);
        check(gaveWay && last === 29, `a tab frozen past its lease gives way and writes nothing (${gaveWay}, ${last})`);
        await frozen.close();
      }
      await second.close().catch(() => {});
    }

    // The back gesture on the menu leaves the page at once, also after the
    // game went back to the menu by itself (Escape).
    const menuUrl = `http://127.0.0.1:${port}/index.html`;
    for (const viaGame of [false, true]) {
      const page = await open(`http://127.0.0.1:${port}/manifest.webmanifest`);
      await page.goto(menuUrl);
      await page.waitForFunction(() => window.Module && Module.firstFrameMs > 0, { timeout: 30000 });
      if (viaGame) {
        await enter(page, 'continue');
        await page.keyboard.press('Escape');
        await waitFor('the menu', async () => (await scene(page)) === 'Menu', 5000);
        await sleep(200);
      }
      await page.evaluate(() => history.back());
      const left = await waitFor('the page to go', () => page.url().endsWith('manifest.webmanifest'), 5000).catch(() => false);
      check(left, `one back on the menu leaves the page${viaGame ? ' after Escape from the game' : ''} (${page.url()})`);
      await page.close();
    }

    // The debug log reaches the console only when asked for.
    for (const debug of [false, true]) {
      const lines = [];
      const page = await browser.newPage();
      page.on('console', (m) => lines.push(m.text()));
      await page.setViewport(VIEW);
      await page.goto(menuUrl + (debug ? '?debug' : ''));
      await page.waitForFunction(() => window.Module && Module.firstFrameMs > 0, { timeout: 30000 });
      await enter(page, 'continue');
      const count = async () => Number(/lines=(\d+)/.exec(await hook(page, 'log'))[1]);
      const n0 = await count();
      await tapPile(page, 5);
      const written = (await count()) - n0, echoed = lines.filter((l) => l === '1' || l === '2').length;
      check(written >= 10 && (debug ? echoed >= 10 : echoed === 0),
            `${debug ? 'with' : 'without'} ?debug: ${written} debug lines written, ${echoed} in the console`);
      await page.close();
    }
    await browser.close();
  } catch (e) {
    check(false, 'save and tabs: ' + e.message);
    console.log(log.slice(-20).map((l) => '  | ' + l).join('\n'));
    if (browser) await browser.close().catch(() => {});
  } finally {
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
};
