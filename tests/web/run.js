#!/usr/bin/env node
// regrow's browser tests.
//   node tests/web/run.js [--web DIR] [--native BINARY]
// 1. One session script through the wasm build under node and through the
//    native binary: their dump and keys output must be identical.
// 2. The page in Debian's chromium, headless, in a phone-sized portrait
//    viewport with touch: NEW GAME by touch, 20 taps on the garbage pile, the
//    cash and tap count read through the test build's hook; the browser
//    closed and launched again on the same profile, CONTINUE by touch, the
//    same tap count; then a damaged stored save, kept aside. The menu at rest
//    is not drawn again, a resized canvas is. The tap screen goes to
//    docs/screenshots/web.png.
// 3. save_tabs.js: the save across tabs, reloads, damaged entries and cleared
//    site data, and the page's habits.
// 4. Touch targets on a 360x800 phone (targets.js).
// 5. NEW GAME at the first menu frame on a throttled CPU (held_switch.js).
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('../../scripts/web/serve.js');

const root = path.resolve(__dirname, '../..');
const args = process.argv.slice(2);
const opt = (name, def) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : def;
};
const webDir = path.resolve(opt('--web', path.join(root, 'build/web-test')));
const native = path.resolve(opt('--native', path.join(root, 'build/default/regrow')));
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
  return ok;
}

function sameSessionUnderNode() {
  const script = fs.readFileSync(path.join(__dirname, 'session.txt'));
  const common = ['--headless', '--memory-store', '--seed', '11', '--script', '-'];
  const run = (cmd, argv, cwd) => spawnSync(cmd, argv, { cwd, input: script, maxBuffer: 64 << 20 });
  const n = run(native, common, root);
  const w = run(process.execPath, ['--no-experimental-fetch', path.join(webDir, 'regrow.js'), ...common], webDir);
  check(n.status === 0, `native session ran (status ${n.status})`);
  check(w.status === 0, `wasm session under node ran (status ${w.status})${w.status ? ': ' + w.stderr : ''}`);
  // Object ids start from a random base in every run, native ones too, so a
  // stored id never names an object of a later run: they are masked.
  const runIds = (t) => t.toString().replace(/"instanceID":[1-9][0-9]*/g, '"instanceID":<id>');
  const a = runIds(n.stdout), b = runIds(w.stdout);
  check(a.length > 1000 && a.includes('MyData {'), 'the session printed its dump and keys');
  if (!check(a === b, 'wasm and native print the same dump and keys')) {
    const la = a.split('\n'), lb = b.split('\n');
    for (let i = 0; i < Math.max(la.length, lb.length); i++)
      if (la[i] !== lb[i]) {
        console.log(`  first difference, line ${i + 1}:\n  native: ${la[i]}\n  wasm:   ${lb[i]}`);
        break;
      }
  }
}

// Logical screen 1080x1920 (y from the bottom), letterboxed into the viewport.
const VIEW = { width: 390, height: 844 };
function screenPoint(x, y) {
  const s = Math.min(VIEW.width / 1080, VIEW.height / 1920);
  const ox = (VIEW.width - 1080 * s) / 2, oy = (VIEW.height - 1920 * s) / 2;
  return { x: ox + x * s, y: oy + (1920 - y) * s };
}

function launch(profile, extraFlags = []) {
  const flags = [...extraFlags, '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required',
                 '--no-first-run', '--no-default-browser-check', '--disable-extensions', '--disable-background-networking'];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');  // chromium refuses root otherwise
  return puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args: flags,
                            protocolTimeout: 60000 });
}

async function openGame(browser, url, log) {
  const page = await browser.newPage();
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('pageerror: ' + e.message));
  await page.setViewport({ ...VIEW, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.firstFrameMs > 0, { timeout: 60000 });
  return page;
}

const hook = (page, line) => page.evaluate((l) => Module.ccall('regrow_test_command', 'string', ['string'], [l]), line);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
async function waitFor(what, fn, ms = 15000) {
  const end = Date.now() + ms;
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await sleep(50);
  }
}
function record(keys, key) {
  const line = keys.split('\n').find((l) => l.startsWith(key + ' '));
  return line ? JSON.parse(line.slice(key.length + 1)) : null;
}
async function tap(page, x, y) {
  const p = screenPoint(x, y);
  await page.touchscreen.tap(p.x, p.y);
}

// Bytes of an SQLite database of some other program (one table, no prefs),
// made by the Python that emscripten runs on.
function foreignDatabase() {
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'regrow-foreign-')), 'other.db');
  const made = spawnSync('python3', ['-c', 'import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); ' +
                                     'c.execute("CREATE TABLE notes(n TEXT)"); c.commit()', file]);
  if (made.status !== 0) throw new Error('python3 could not make a database: ' + made.stderr);
  const bytes = fs.readFileSync(file);
  fs.rmSync(path.dirname(file), { recursive: true, force: true });
  return bytes;
}

// Puts `bytes` where the page keeps the save, while no game runs.
async function storeSave(browser, url, bytes) {
  const page = await browser.newPage();
  await page.goto(url.replace('index.html', 'manifest.webmanifest'));
  await page.evaluate((list) => new Promise((resolve, reject) => {
    localStorage.removeItem('regrow-pending');  // the copy kept at the last hide would be newer
    const open = indexedDB.open('regrow', 1);
    open.onupgradeneeded = () => open.result.createObjectStore('files');
    open.onerror = () => reject(new Error('no IndexedDB'));
    open.onsuccess = () => {
      const tx = open.result.transaction('files', 'readwrite');
      tx.objectStore('files').put(new Uint8Array(list), 'regrow.db');
      tx.oncomplete = () => { open.result.close(); resolve(); };
      tx.onerror = () => reject(new Error('could not write'));
    };
  }), [...bytes]);
  await page.close();
}

async function browserSession() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'regrow-web-profile-'));
  let server = await serve(path.join(webDir, 'dist'));
  const port = server.address().port;
  const url = `http://127.0.0.1:${port}/index.html`;
  const log = [];
  try {
    let browser = await launch(profile);
    let page = await openGame(browser, url, log);
    check((await hook(page, 'scene')).trim() === 'Menu', 'the page opens on the menu');
    const canvas = await page.evaluate(() => [canvas.width, canvas.height]);
    check(canvas[0] === VIEW.width * 3 && canvas[1] === VIEW.height * 3,
          `the canvas backing store follows the device pixel ratio (${canvas})`);

    // At rest the menu steps its frames but draws none of them again.
    const frames = async () => (await hook(page, 'frames')).match(/\d+/g).map(Number);
    await sleep(500);
    const rest = await frames();
    await sleep(1000);
    const rested = await frames();
    check(rested[0] - rest[0] >= 30 && rested[1] === rest[1],
          `the menu at rest steps but is not drawn again (stepped, shown: ${rest} then ${rested})`);

    // A turned phone: the canvas follows the viewport and its pixel ratio.
    await page.setViewport({ width: VIEW.height, height: VIEW.width, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    await waitFor('the canvas to follow the viewport', () => page.evaluate((w) => canvas.width === w, VIEW.height * 2), 5000)
      .catch(() => {});
    const turned = await page.evaluate(() => [canvas.width, canvas.height]);
    check(turned[0] === VIEW.height * 2 && turned[1] === VIEW.width * 2, `the canvas follows a turned viewport (${turned})`);
    await page.setViewport({ ...VIEW, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await waitFor('the canvas back in portrait', () => page.evaluate((w) => canvas.width === w, VIEW.width * 3), 5000);
    // The turned phone paused the game; upright again, the resized canvas is drawn.
    await waitFor('the menu drawn again', async () => (await frames())[1] > rested[1], 5000).catch(() => {});
    check((await frames())[1] > rested[1], 'the menu is drawn again once the canvas was resized');

    // A second tab on the same save does not start: it would overwrite the first one's.
    const second = await browser.newPage();
    await second.goto(url);
    await waitFor('the second tab to refuse', () => second.evaluate(() => window.Module && Module.regrowRefused === true));
    const refusal = await second.evaluate(() => [document.getElementById('status').textContent, !!Module.firstFrameMs]);
    check(refusal[0].includes('another tab') && !refusal[1], `a second tab does not start (${refusal[0]})`);
    await second.close();

    await tap(page, 540, 750);  // NEW GAME
    await waitFor('the game scene', async () => (await hook(page, 'scene')).trim() === 'Game');
    await sleep(300);
    for (let i = 0; i < 20; i++) {
      await tap(page, 540, 880);  // the garbage pile
      await sleep(90);
    }
    await waitFor('20 taps', async () => record(await hook(page, 'keys'), 'MyTapData')?.tapCount === 20, 5000)
      .catch(() => {});
    const keys = await hook(page, 'keys');
    const taps = record(keys, 'MyTapData')?.tapCount, cash = record(keys, 'MyData')?.cashData;
    check(taps === 20, `20 taps on the pile counted (${taps})`);
    // A tap earns 1 at the start; the rate adds about 1 a second on top.
    check(cash >= 20 && cash < 60, `the taps earned the cash (${cash})`);
    await page.screenshot({ path: path.join(root, 'docs/screenshots/web.png') });

    // The save reaches IndexedDB within about 2 seconds.
    const before = await page.evaluate(() => Module.regrowSyncsDone);
    await waitFor('a save to IndexedDB', async () => (await page.evaluate(() => Module.regrowSyncsDone)) > before, 6000);

    // Installable: the manifest names the icons phones ask for, and the
    // service worker keeps the build, so with the server gone a reload plays.
    const manifest = await page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.json()));
    const sizes = manifest.icons.map((i) => i.sizes);
    check(manifest.display === 'fullscreen' && manifest.orientation === 'portrait' && sizes.includes('192x192') &&
          sizes.includes('512x512'), `the manifest asks for full screen, portrait, 192 and 512 px icons`);
    const icons = await page.evaluate((list) => Promise.all(list.map((i) => fetch(i.src).then((r) =>
      r.ok && r.headers.get('content-type') === i.type))), manifest.icons);
    check(icons.every(Boolean), 'every icon of the manifest is there');
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await waitFor('the build in the offline cache', () => page.evaluate(async () => {
      const names = (await caches.keys()).filter((k) => k.startsWith('regrow-'));
      return names.length === 1 && (await (await caches.open(names[0])).keys()).length >= 8;
    }));
    server.close();
    server.closeAllConnections();
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.firstFrameMs > 0, { timeout: 60000 });
    check((await hook(page, 'dump Canvas/MainMenu/Continue')).includes('shown=1'),
          'without the server, a reload plays from the offline cache and finds the save');
    server = await serve(path.join(webDir, 'dist'), { port });
    await browser.close();

    browser = await launch(profile);
    page = await openGame(browser, url, log);
    check((await hook(page, 'dump Canvas/MainMenu/Continue')).includes('shown=1'), 'CONTINUE is offered after a relaunch');
    // While the menu shows, the game scene's pictures are made ahead: its
    // first frame rasterises none.
    await waitFor('the pictures ahead', async () => (await hook(page, 'pictures')).startsWith('ahead=1'));
    await tap(page, 540, 920);  // CONTINUE
    await waitFor('the game scene again', async () => (await hook(page, 'scene')).trim() === 'Game');
    const again = record(await hook(page, 'keys'), 'MyTapData')?.tapCount;
    check(again === 20, `CONTINUE finds the same tap count (${again})`);
    const drawn = (await hook(page, 'pictures')).trim();
    // Which pictures the first game frame reaches depends on how long that
    // frame took on a loaded machine, so this is a figure, not a check (the
    // bench measures entering the game).
    console.log(`${drawn.endsWith(' entering=0') ? 'ok  ' : 'note'} the game's first frame drew only pictures made ahead (${drawn})`);
    // The world's theme streams as it plays, through the mixer of the page.
    const streamed = () => hook(page, 'audio').then((a) => Number(/streamed=(\d+)/.exec(a)[1]));
    const audio = (await hook(page, 'audio')).trim(), s0 = await streamed();
    await sleep(500);
    const s1 = await streamed();
    check(audio.startsWith('streams=1') && s1 - s0 > 5000, `a theme streams as the game plays (${audio}, then ${s1})`);

    // Escape, and the browser's back, return to the menu as in the window.
    await page.keyboard.press('Escape');
    check(await waitFor('the menu', async () => (await hook(page, 'scene')).trim() === 'Menu', 5000).catch(() => false),
          'Escape returns to the menu');
    await tap(page, 540, 920);  // CONTINUE
    await waitFor('the game scene again', async () => (await hook(page, 'scene')).trim() === 'Game');
    // Until the game scene is shown, the menu is, and back leaves the page.
    await waitFor('the game scene shown', () => page.evaluate(() => !!(history.state && history.state.regrow)));
    await page.evaluate(() => history.back());
    check(await waitFor('the menu', async () => (await hook(page, 'scene')).trim() === 'Menu', 5000).catch(() => false),
          'the back gesture returns to the menu');
    check(page.url() === url, `and the page stays (${page.url()})`);
    await browser.close();

    // A damaged stored save, written while no game runs: kept aside as
    // natively, and the game starts afresh and saves again.
    browser = await launch(profile);
    await storeSave(browser, url, Buffer.from('this is not a database, not at all'));
    const logged = log.length;
    page = await openGame(browser, url + '?debug', log);  // the store's report is a debug log line
    const files = await page.evaluate(() => Module.FS.readdir('/save'));
    check(files.some((f) => f.startsWith('regrow.db.corrupt-')), `the damaged save is kept aside (${files.join(' ')})`);
    check(log.slice(logged).some((l) => l.includes('damaged')), 'the damage is reported');
    check((await hook(page, 'dump Canvas/MainMenu/Continue')).includes('shown=0'), 'the game starts afresh');
    await tap(page, 540, 750);  // NEW GAME
    await waitFor('a fresh game', async () => (await hook(page, 'scene')).trim() === 'Game');
    const synced = await page.evaluate(() => Module.regrowSyncsDone);
    await waitFor('a save to IndexedDB', async () => (await page.evaluate(() => Module.regrowSyncsDone)) > synced, 6000);
    const stored = await page.evaluate(() => new Promise((resolve) => {
      const open = indexedDB.open('regrow', 1);
      open.onsuccess = () => {
        const req = open.result.transaction('files').objectStore('files').getAllKeys();
        req.onsuccess = () => resolve(req.result.map(String));
      };
    }));
    check(stored.includes('regrow.db') && stored.some((f) => f.startsWith('regrow.db.corrupt-')),
          `IndexedDB holds the new save and the damaged one (${stored.join(' ')})`);
    await browser.close();
    // Another program's database where the save belongs: never played on
    // nor moved aside; the loading screen says so in one line, with its retry.
    browser = await launch(profile);
    await storeSave(browser, url, foreignDatabase());
    page = await browser.newPage();
    await page.goto(url);
    const said = await page.waitForFunction(() => {
      const s = document.getElementById('status');
      return !document.getElementById('retry').hidden && /could not/.test(s.textContent) && s.textContent;
    }, { timeout: 60000 }).then((h) => h.jsonValue());
    check(/saved game/.test(said) && /not a regrow save/.test(said) && !/\n/.test(said) && !/\(\d+\)/.test(said),
          `a save that is not the game's is told plainly (${said})`);
    check(await page.evaluate(() => !Module.firstFrameMs && getComputedStyle(loading).display !== 'none'),
          'the loading screen stays, with its retry');
    await browser.close();
  } catch (e) {
    check(false, 'browser session: ' + e.message);
    console.log(log.slice(-20).map((l) => '  | ' + l).join('\n'));
  } finally {
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

(async () => {
  for (const f of [path.join(webDir, 'regrow.js'), native]) {
    if (!fs.existsSync(f)) {
      console.error(`missing ${f}: build the web-test and default presets first`);
      process.exit(2);
    }
  }
  sameSessionUnderNode();
  await browserSession();
  await require('./save_tabs.js')({ webDir, launch, openGame, hook, tap, waitFor, sleep, record, check, screenPoint });
  await require('./ship.js').run({ webDir, check, launch });
  await require('./targets.js')({ webDir, serve, launch, check });
  await require('./held_switch.js')({ webDir, serve, launch, openGame, hook, tap, waitFor, sleep, record, check });
  await require('./travel.js')({ root, webDir, native, check, launch, openGame, hook, tap, waitFor, serve });
  console.log(failures ? `${failures} browser check(s) failed` : 'all browser checks passed');
  process.exit(failures ? 1 : 0);
})();
