// The game as it ships: the deployable folder and its server, the service
// worker's offline start, the loading screen and what it says when the game
// cannot load, and the turn screen. Called by run.js.
'use strict';
const fs = require('fs');
const http = require('http');
const net = require('net');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { serve } = require('../../scripts/web/serve.js');

const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function get(port, file, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get({ host: '127.0.0.1', port, path: file, headers }, (res) => {
      const parts = [];
      res.on('data', (c) => parts.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    }).on('error', reject);
  });
}

// A server of the folder that counts the bytes it sends.
async function counted(dir, options) {
  const server = await serve(dir, options);
  const sockets = new Set();
  server.on('connection', (s) => sockets.add(s));
  const sent = () => [...sockets].reduce((n, s) => n + s.bytesWritten, 0);
  return { server, sent, port: server.address().port };
}

function stop(server) {
  server.close();
  server.closeAllConnections();
}

// Accepts connections on the port and never answers: a stalled network.
function stall(port) {
  const held = [];
  const server = net.createServer((s) => held.push(s));
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve({ close: () => { held.forEach((s) => s.destroy()); server.close(); } }));
  });
}

async function folderAndHeaders(dist, check) {
  const files = [];
  (function walk(d) {
    for (const e of fs.readdirSync(path.join(dist, d), { withFileTypes: true }))
      e.isDirectory() ? walk(path.join(d, e.name)) : files.push(path.join(d, e.name));
  })('');
  const plain = files.filter((f) => !/\.(br|gz)$/.test(f));
  const fixed = ['index.html', 'manifest.webmanifest', 'sw.js'];
  const stray = plain.filter((f) => !fixed.includes(f) && !/^(page|regrow)\.[0-9a-f]{10}\.(js|wasm|data)$|^icons\/(192|512)\.[0-9a-f]{10}\.png$/.test(f));
  check(plain.length === 9 && stray.length === 0, `the folder holds the game alone, hashed (${plain.join(' ')})`);
  const bare = plain.filter((f) => !f.endsWith('.png') && !(files.includes(f + '.br') && files.includes(f + '.gz')));
  check(bare.length === 0, `every compressible file is there as .br and .gz too${bare.length ? ': not ' + bare : ''}`);

  const { server, port } = await counted(dist);
  try {
    const wasm = plain.find((f) => f.endsWith('.wasm'));
    const page = fs.readFileSync(path.join(dist, 'index.html'));
    const cases = [  // what the browser accepts -> the encoding sent
      ['br, gzip, deflate', 'br', (b) => zlib.brotliDecompressSync(b)],
      ['gzip;q=1, br;q=0', 'gzip', (b) => zlib.gunzipSync(b)],
      ['identity', undefined, (b) => b],
      ['', undefined, (b) => b],
    ];
    for (const [accept, want, decode] of cases) {
      const r = await get(port, '/index.html', { 'Accept-Encoding': accept });
      check(r.status === 200 && r.headers['content-encoding'] === want && decode(r.body).equals(page) &&
            r.headers.vary === 'Accept-Encoding', `Accept-Encoding "${accept}" gets ${want || 'the plain file'}`);
    }
    const first = await get(port, '/' + wasm, { 'Accept-Encoding': 'br' });
    check(first.headers['content-type'] === 'application/wasm' && /immutable/.test(first.headers['cache-control']) &&
          /max-age=31536000/.test(first.headers['cache-control']), `a hashed file is cached for good (${first.headers['cache-control']})`);
    for (const f of fixed) {
      const r = await get(port, '/' + f);
      check(r.headers['cache-control'] === 'no-cache' && r.headers.etag && r.headers['last-modified'],
            `${f} is revalidated every time (${r.headers['cache-control']})`);
    }
    const etag = first.headers.etag, since = first.headers['last-modified'];
    const again = [
      [{ 'If-None-Match': etag }, 304], [{ 'If-None-Match': `"other", ${etag}` }, 304],
      [{ 'If-None-Match': '"other"' }, 200], [{ 'If-Modified-Since': since }, 304],
      [{ 'If-Modified-Since': new Date(Date.parse(since) - 60000).toUTCString() }, 200],
      [{ 'If-None-Match': '"other"', 'If-Modified-Since': since }, 200],
    ];
    for (const [h, want] of again) {
      const r = await get(port, '/' + wasm, { 'Accept-Encoding': 'br', ...h });
      check(r.status === want && (want === 200 || (r.body.length === 0 && r.headers.etag === etag)),
            `${JSON.stringify(h)} answers ${r.status}`);
    }
    const other = await get(port, '/' + wasm, { 'Accept-Encoding': 'gzip' });
    check(other.headers.etag !== etag, 'each encoding has its own ETag');
  } finally {
    stop(server);
  }

  // Nothing outside the folder: not by a path, not by a link.
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'regrow-serve-'));
  fs.mkdirSync(path.join(root, 'site'));
  fs.writeFileSync(path.join(root, 'secret.txt'), 'secret');
  fs.writeFileSync(path.join(root, 'site', 'a.txt'), 'a');
  fs.symlinkSync(path.join(root, 'secret.txt'), path.join(root, 'site', 'link.txt'));
  fs.symlinkSync(root, path.join(root, 'site', 'up'));
  const s = await counted(path.join(root, 'site'));
  try {
    for (const p of ['/../secret.txt', '/%2e%2e/secret.txt', '/..%2fsecret.txt', '/link.txt', '/up/secret.txt', '/a.txt%00']) {
      const r = await get(s.port, p);
      check(r.status >= 400 && !r.body.toString().includes('secret'), `${p} is refused (${r.status})`);
    }
    check((await get(s.port, '/a.txt')).status === 200, 'a file inside is served');
  } finally {
    stop(s.server);
    fs.rmSync(root, { recursive: true, force: true });
  }
}

async function open(browser, url, { wait = true } = {}) {
  const page = await browser.newPage();
  await page.setViewport(PHONE);
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  if (wait) await page.waitForFunction(() => window.Module && Module.firstFrameMs > 0, { timeout: 90000 });
  return page;
}

// The menu once it rests, how many pictures its start rasterised, and how
// many pictures and labels it took from and kept in the browser's storage.
async function restingMenu(page) {
  await sleep(1500);
  const pictures = await page.evaluate(() => Module.ccall('regrow_test_command', 'string', ['string'], ['pictures']));
  const { taken, kept } = await page.evaluate(() => Module.regrowPictures.counts());
  return { atdraw: Number(/atdraw=(\d+)/.exec(pictures)[1]), taken, kept, shot: await page.screenshot() };
}

const installed = (page) => page.waitForFunction(async () => {
  const r = await navigator.serviceWorker.getRegistration();
  const names = (await caches.keys()).filter((k) => k.startsWith('regrow-'));
  return r && r.active && names.length === 1 && (await (await caches.open(names[0])).keys()).length >= 8;
}, { timeout: 60000, polling: 200 });

// First visit, then a repeat start and a start with the network stalled, on one profile.
async function offlineFirst(dist, check, launch) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'regrow-ship-'));
  let s = await counted(dist);
  const url = `http://127.0.0.1:${s.port}/index.html`;
  const port = s.port;
  let browser;
  try {
    browser = await launch(profile);
    let page = await open(browser, url);
    await installed(page);
    await sleep(500);
    const firstLook = await restingMenu(page);  // rasterised, and kept
    const br = fs.readdirSync(dist, { recursive: true }).filter((f) => f.endsWith('.br'))
      .reduce((n, f) => n + fs.statSync(path.join(dist, f)).size, 0);
    const first = s.sent();
    // The worker copies the build from the browser's cache: not downloaded twice.
    check(first < br * 1.15 + 60000, `a first visit, the offline copy included, is about the build once (${first} B; .br files ${br} B)`);
    await browser.close();

    browser = await launch(profile);
    const before = s.sent();
    page = await open(browser, url);
    await sleep(1000);
    const repeat = s.sent() - before;
    check(repeat <= 50000, `a repeat start downloads ${repeat} B (at most 50 KB)`);
    // The menu's pictures come from what the first visit kept; dropped, the
    // next start rasterises them again, to the same pixels.
    const kept = await restingMenu(page);
    await page.evaluate(() => new Promise((resolve, reject) => {
      const req = indexedDB.deleteDatabase('regrow-pictures');
      req.onsuccess = resolve;
      req.onerror = () => reject(req.error);
    }));
    await browser.close();
    stop(s.server);

    // A stalled network: the cached game starts, the loading screen first.
    const stalled = await stall(port);
    browser = await launch(profile);
    try {
      page = await open(browser, url);
      const seen = await page.evaluate(() => {
        const fcp = performance.getEntriesByName('first-contentful-paint')[0];
        return { fcp: fcp ? fcp.startTime : null, first: Module.firstFrameMs, scene: Module.ccall('regrow_test_command', 'string', ['string'], ['scene']).trim() };
      });
      check(seen.fcp !== null && seen.fcp < seen.first && seen.scene === 'Menu',
            `with the network stalled the loading screen shows (${seen.fcp && seen.fcp.toFixed(0)} ms), then the cached game (${seen.first.toFixed(0)} ms, ${seen.scene})`);
      const made = await restingMenu(page);
      const counts = (l) => `rasterised ${l.atdraw}, taken ${l.taken}, kept ${l.kept}`;
      // (A save now: the menu shows CONTINUE, whose label is new.) Each
      // start makes the menu's pictures before its first frame, never in it.
      check(firstLook.kept > 0 && firstLook.taken === 0 && kept.taken === firstLook.kept && made.taken === 0 &&
            [firstLook, kept, made].every((l) => l.atdraw === 0) &&
            made.kept === kept.taken + kept.kept && kept.shot.equals(made.shot),
            `a repeat start draws the menu from the pictures and labels the first visit kept (${counts(firstLook)}; ` +
            `then ${counts(kept)}; once dropped ${counts(made)}), pixel for pixel as made`);
    } finally {
      await browser.close();
      stalled.close();
    }
    browser = null;
    // A new build is fetched in the background and plays from the next start.
    s = await counted(dist, { port });
    const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'regrow-next-'));
    fs.cpSync(dist, copy, { recursive: true });
    for (const f of ['index.html', 'index.html.br', 'index.html.gz']) fs.rmSync(path.join(copy, f));
    fs.writeFileSync(path.join(copy, 'index.html'), fs.readFileSync(path.join(dist, 'index.html'), 'utf8').replace('<title>regrow</title>', '<title>regrow next</title>'));
    const sw = fs.readFileSync(path.join(dist, 'sw.js'), 'utf8').replace(/"revision":"[0-9a-f]+"/, '"revision":"0123456789"');
    for (const f of ['sw.js', 'sw.js.br', 'sw.js.gz']) fs.rmSync(path.join(copy, f));
    fs.writeFileSync(path.join(copy, 'sw.js'), sw);
    stop(s.server);
    s = await counted(copy, { port });
    browser = await launch(profile);
    page = await open(browser, url);
    const old = await page.title();
    // The browser fetches it when it sees fit (here about a minute after the start).
    await page.waitForFunction(async () => (await caches.has('regrow-0123456789')) &&
      !(await caches.keys()).some((k) => k.startsWith('regrow-') && k !== 'regrow-0123456789'), { timeout: 150000, polling: 500 });
    await page.reload({ waitUntil: 'domcontentloaded' });
    const next = await page.title();
    check(old === 'regrow' && next === 'regrow next', `a new build plays from the next start, not at once (${old}, then ${next})`);
    fs.rmSync(copy, { recursive: true, force: true });
  } catch (e) {
    check(false, 'offline first: ' + e.message);
  } finally {
    if (browser) await browser.close();
    stop(s.server);
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// What the loading screen says when the game cannot load, and its retry.
async function cannotLoad(dist, check, launch) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'regrow-ship-'));
  const s = await counted(dist);
  const url = `http://127.0.0.1:${s.port}/index.html`;
  const browser = await launch(profile);
  const said = (page) => page.waitForFunction(() => !document.getElementById('retry').hidden, { timeout: 30000 })
    .then(() => page.evaluate(() => ({ text: document.getElementById('status').textContent,
                                        shown: getComputedStyle(document.getElementById('loading')).display !== 'none' })));
  const cases = [  // what is wrong, how the page is made so, what it says
    ['no network and nothing kept', (page) => page.setRequestInterception(true).then(() => page.on('request', (r) =>
      (/\.(wasm|data)$/.test(r.url()) ? r.abort('internetdisconnected') : r.continue()))), /could not be downloaded/],
    ['a stalled network (after 15 s)', (page) => page.setRequestInterception(true).then(() => page.on('request', (r) => {
      if (!/\.(wasm|data)$/.test(r.url())) r.continue();  // the others never answer
    })), /not answering/],
    ['no WebAssembly', (page) => page.evaluateOnNewDocument(() => { delete window.WebAssembly; }), /no WebAssembly/],
    ['no IndexedDB', (page) => page.evaluateOnNewDocument(() => { Object.defineProperty(window, 'indexedDB', { value: undefined }); }),
     /storage \(IndexedDB\) is missing/],
    ['storage refused', (page) => page.evaluateOnNewDocument(() => {
      IDBFactory.prototype.open = function () { throw new DOMException('refused', 'SecurityError'); };
    }), /refused its storage \(SecurityError\)/],
  ];
  try {
    for (const [what, make, text] of cases) {
      const page = await browser.newPage();
      await page.setViewport(PHONE);
      await make(page);
      await page.goto(url, { waitUntil: 'domcontentloaded' });
      const r = await said(page);
      check(r.shown && text.test(r.text), `${what}: the loading screen says so, with a retry ("${r.text}")`);
      await page.close();
    }
    // The retry loads the game once the network is back.
    const page = await browser.newPage();
    await page.setViewport(PHONE);
    await page.setRequestInterception(true);
    let offline = true;
    page.on('request', (r) => (offline && /\.(wasm|data)$/.test(r.url()) ? r.abort('internetdisconnected') : r.continue()));
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    await said(page);
    offline = false;
    await page.tap('#retry');
    await page.waitForFunction(() => window.Module && Module.firstFrameMs > 0, { timeout: 90000 });
    check(true, 'the retry starts the game once the network is back');
  } catch (e) {
    check(false, 'cannot load: ' + e.message);
  } finally {
    await browser.close();
    stop(s.server);
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// Held sideways the turn screen covers the paused game; upright it plays on.
async function turnScreen(dist, check, launch) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'regrow-ship-'));
  const s = await counted(dist);
  const browser = await launch(profile);
  try {
    const page = await open(browser, `http://127.0.0.1:${s.port}/index.html`);
    await page.evaluate(() => {
      window.regrowDrawn = 0;
      Module.postMainLoop = () => { window.regrowDrawn++; };
    });
    const state = () => page.evaluate(() => ({ turn: getComputedStyle(document.getElementById('turn')).display !== 'none',
                                               paused: !!Module.turnedAway, frames: window.regrowDrawn,
                                               audio: Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none' }));
    await sleep(300);
    const upright = await state();
    await page.setViewport({ ...PHONE, width: PHONE.height, height: PHONE.width });
    await page.waitForFunction(() => Module.turnedAway === true, { timeout: 5000 }).catch(() => {});
    const a = await state();
    await sleep(500);
    const b = await state();
    check(!upright.turn && a.turn && a.paused && b.frames - a.frames <= 1 && a.audio !== 'running',
          `a phone held sideways shows the turn screen over the paused game (${b.frames - a.frames} frames in 0.5 s, audio ${a.audio})`);
    await page.setViewport(PHONE);
    await page.waitForFunction(() => Module.turnedAway === false, { timeout: 5000 }).catch(() => {});
    const c = await state();
    await sleep(500);
    const d = await state();
    check(!c.turn && !c.paused && d.frames - c.frames >= 3, `upright again, the game plays on (${d.frames - c.frames} frames in 0.5 s)`);
    // A wide window with a mouse is no phone held sideways.
    await page.setViewport({ width: 1280, height: 800, deviceScaleFactor: 1, isMobile: false, hasTouch: false });
    await sleep(300);
    const e = await state();
    check(!e.turn && !e.paused, 'a wide desktop window plays, with no turn screen');
  } catch (e) {
    check(false, 'turn screen: ' + e.message);
  } finally {
    await browser.close();
    stop(s.server);
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function run({ webDir, check, launch }) {
  const dist = path.join(webDir, 'dist');
  await folderAndHeaders(dist, check);
  await offlineFirst(dist, check, launch);
  await cannotLoad(dist, check, launch);
  await turnScreen(dist, check, launch);
}

module.exports = { run };
