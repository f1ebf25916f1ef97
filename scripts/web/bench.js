#!/usr/bin/env node
// The web build's figures, from one run on this machine (not a test):
//   - the median late-game frame (15 adult level-3 trees, every component,
//     the SQLite store on) in wasm in headless chromium and natively, and
//     their ratio;
//   - the time from navigation to the first drawn frame (a fresh profile, so
//     nothing is cached);
//   - the themes' streamed synthesis, ms of CPU per second of music, in
//     wasm and natively, and the mixer's whole callback in the page while
//     the game plays;
//   - entering the game from the menu, in the test page (its hook names the
//     scene): every main-loop iteration timed, the menu shown for 3 s, then
//     NEW GAME (a fresh profile) or CONTINUE (the same one, relaunched); the
//     frames that build the game scene, start it and first draw it against
//     the median of the next ones, and the menu's frames meanwhile;
//   - the download, gzipped;
//   - as on a mid-range phone on mobile data (CPU throttled 4x, 1.6 Mbit/s
//     down, 150 ms latency), from the deployable folders: a first visit's
//     bytes on the wire (counted by the server, the service worker's copy
//     included) and its first menu frame; a repeat start's bytes and first
//     menu frame; then in the test page, the game's own work per frame (each
//     main-loop iteration) on the menu and idle in the game scene (median,
//     p95, those over 50 ms) and entering the game in ordinary frames.
// Needs build/web, build/web-test (target regrow_test_page), build/web-bench
// (target regrow_web_bench), the native build/default/bench_late_game_bench
// and bench_music_bench, and tests/web's node_modules:
//   cmake --build --preset web --target regrow_web_bench regrow_test_page && node scripts/web/bench.js
// `--enter DIR` times only the entering, in the test page in DIR; `--phone`
// gives only the phone's figures; `--starts DIR` only a phone's first visit
// and repeat starts of the deployable folder DIR. `--enter-at SECONDS` taps
// NEW GAME that long after the first menu frame in the phone's frames
// (default 5; several, comma-separated, run one after another);
// `--frames-only` with `--phone` leaves out the starts; `--web DIR` takes the
// test page of the phone's frames from DIR (default build/web-test).
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const root = path.resolve(__dirname, '../..');
const puppeteer = require(path.join(root, 'tests/web/node_modules/puppeteer-core'));
const { serve } = require('./serve.js');
const { timeEveryFrame } = require('./every_frame.js');

// Headless chromium composites in software here: the page's main thread reads
// every WebGL frame back (a 1170x2532 canvas), which caps the frame rate and
// so piles several game steps into each frame. A phone composites on its GPU;
// these flags give headless chromium that path (SwiftShader as the GPU).
const GPU_COMPOSITING = ['--ignore-gpu-blocklist', '--use-gl=angle', '--use-angle=swiftshader'];

function launch(profile, gpu = false) {
  const args = ['--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required', '--no-first-run',
                ...(gpu ? GPU_COMPOSITING : [])];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
                            userDataDir: profile, args, protocolTimeout: 300000 });
}

async function inBrowser(dir, fn) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'regrow-bench-'));
  const server = await serve(dir);
  const browser = await launch(profile);
  try {
    return await fn(browser, `http://127.0.0.1:${server.address().port}/`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function wasmFrame() {
  return inBrowser(path.join(root, 'build/web-bench'), async (browser, url) => {
    const page = await browser.newPage();
    const line = new Promise((resolve) => page.on('console', (m) => {
      if (m.text().startsWith('regrow-bench ')) resolve(JSON.parse(m.text().slice(13)));
    }));
    await page.goto(url + 'index.html');
    return line;
  });
}

function nativeStream() {
  const r = spawnSync(path.join(root, 'build/default/bench_music_bench'), ['--benchmark_format=json'],
                      { maxBuffer: 16 << 20 });
  return JSON.parse(r.stdout.toString()).benchmarks[0].ms_per_s;
}

function nativeFrame() {
  const r = spawnSync(path.join(root, 'build/default/bench_late_game_bench'), ['--benchmark_format=json'],
                      { maxBuffer: 16 << 20 });
  const run = JSON.parse(r.stdout.toString()).benchmarks[0];
  return { median_us: run.median_us, p99_us: run.p99_us };
}

async function firstFrame() {
  const times = [];
  for (let i = 0; i < 3; i++) {
    times.push(await inBrowser(path.join(root, 'build/web'), async (browser, url) => {
      const page = await browser.newPage();
      await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
      await page.goto(url + 'index.html');
      await page.waitForFunction(() => window.Module && Module.firstFrameMs > 0, { timeout: 60000 });
      return page.evaluate(() => Module.firstFrameMs);
    }));
  }
  times.sort((a, b) => a - b);
  return times[1];
}

const VIEW = { width: 390, height: 844 };
function tapAt(page, x, y) {  // logical 1080x1920 (y from the bottom), letterboxed
  const s = Math.min(VIEW.width / 1080, VIEW.height / 1920);
  return page.touchscreen.tap((VIEW.width - 1080 * s) / 2 + x * s, (VIEW.height - 1920 * s) / 2 + (1920 - y) * s);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// One entering of the game: the frames of 3 s of menu, then of 3 s of game.
async function enterOnce(browser, url, button) {
  const page = await browser.newPage();
  const errors = [];
  page.on('console', (m) => { if (/error|could not|abort/i.test(m.text())) errors.push(m.text()); });
  await page.setViewport({ ...VIEW, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await page.goto(url + 'index.html');
  await page.waitForFunction(() => window.Module && Module.firstFrameMs > 0, { timeout: 60000 });
  await page.evaluate(() => {
    const frames = window.regrowFrames = [];
    let t0 = 0;
    Module.preMainLoop = () => { frames.starts = (frames.starts || 0) + 1; t0 = performance.now(); };
    Module.postMainLoop = () => {
      const ms = performance.now() - t0;
      frames.push([ms, Module.ccall('regrow_test_command', 'string', ['string'], ['scene']).trim()]);
    };
    // The mixer's callback, the themes' synthesis in it, on the page's thread.
    const audio = window.regrowAudio = { ms: 0, seconds: 0 };
    const node = Module.SDL2 && Module.SDL2.audio && Module.SDL2.audio.scriptProcessorNode;
    if (node) {
      const mix = node.onaudioprocess;
      node.onaudioprocess = (e) => {
        const t = performance.now();
        mix(e);
        audio.ms += performance.now() - t;
        audio.seconds += e.outputBuffer.length / e.outputBuffer.sampleRate;
      };
    }
  });
  await sleep(3000);
  const ready = await page.evaluate(() => Module.ccall('regrow_test_command', 'string', ['string'], ['pictures']).trim());
  await tapAt(page, 540, button === 'CONTINUE' ? 920 : 750);
  await page.waitForFunction(() => regrowFrames.some((f) => f[1] === 'Game'), { timeout: 20000 });
  await page.evaluate(() => { regrowAudio.ms = 0; regrowAudio.seconds = 0; });
  await sleep(3000);
  const { frames, audio } = await page.evaluate(() => ({ frames: regrowFrames, audio: regrowAudio }));
  const at = frames.findIndex((f) => f[1] === 'Game');
  const menu = frames.slice(0, at - 2).map((f) => f[0]).sort((a, b) => a - b);
  const game = frames.slice(at + 30).map((f) => f[0]).sort((a, b) => a - b);
  return {
    menuMedian: menu[menu.length >> 1], menuMax: menu[menu.length - 1], menuOver16: menu.filter((t) => t > 16).length,
    menuFrames: menu.length, first: frames[at][0], next: [frames[at + 1][0], frames[at + 2][0], frames[at + 3][0]],
    ordinary: game[game.length >> 1], ready, gameFrames: game.length, audioMsPerS: audio.seconds ? audio.ms / audio.seconds : NaN, errors, page };
}

// NEW GAME on a fresh profile, then CONTINUE on it relaunched.
async function enterGame(dir) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'regrow-bench-'));
  const server = await serve(dir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const out = {};
  try {
    for (const button of ['NEW GAME', 'CONTINUE']) {
      const browser = await launch(profile);
      try {
        const r = await enterOnce(browser, url, button);
        if (button === 'NEW GAME') {  // the save must reach IndexedDB for CONTINUE
          const n = await r.page.evaluate(() => Module.regrowSyncsDone);
          await r.page.waitForFunction((k) => Module.regrowSyncsDone > k, { timeout: 10000 }, n);
        }
        delete r.page;
        out[button] = r;
      } finally {
        await browser.close();
      }
    }
  } finally {
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  return out;
}

function printEnter(enter) {
  const f = (n) => n.toFixed(1);
  for (const [button, r] of Object.entries(enter)) {
    // Neither the frame that builds the scene nor the next, which starts it,
    // draws it; the third draws it first.
    console.log(`${button}: the frame that builds the game ${f(r.first)} ms (then ${r.next.map(f).join(', ')}), ordinary ` +
                `${f(r.ordinary)} ms: the longest of the first three ` +
                `${(Math.max(r.first, r.next[0], r.next[1]) / r.ordinary).toFixed(1)} ` +
                `ordinary frames; menu frames median ` +
                `${f(r.menuMedian)} ms, max ${f(r.menuMax)}, ${r.menuOver16} of ${r.menuFrames} over 16 ms; ` +
                `mixer callback ${f(r.audioMsPerS)} ms per s of sound; before the press: ${r.ready}; ${r.gameFrames} game frames` +
                (r.errors.length ? `; errors: ${r.errors.join(' | ')}` : ''));
  }
}

function downloadSize() {
  const dir = path.join(root, 'build/web');
  const files = ['index.html', 'page.js', 'regrow.js', 'regrow.wasm', 'regrow.data'];
  const out = {};
  for (const f of files) {
    const data = fs.readFileSync(path.join(dir, f));
    out[f] = { bytes: data.length, gzip: zlib.gzipSync(data, { level: 9 }).length };
  }
  return out;
}

// The phone: a slow CPU and mobile data, on the page and before it loads.
async function asPhone(browser) {
  const page = await browser.newPage();
  await page.setViewport({ ...VIEW, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const cdp = await page.target().createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions',
                 { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 });
  return page;
}

async function countedServer(dir) {
  const server = await serve(dir);
  const sockets = new Set();
  server.on('connection', (s) => sockets.add(s));
  return { server, url: `http://127.0.0.1:${server.address().port}/`, sent: () => [...sockets].reduce((n, s) => n + s.bytesWritten, 0) };
}

const firstMenuFrame = (page) =>
  page.waitForFunction(() => window.Module && Module.firstFrameMs > 0, { timeout: 180000 }).then(() => page.evaluate(() => Module.firstFrameMs));
const installed = (page) => page.waitForFunction(async () => {
  const r = await navigator.serviceWorker.getRegistration();
  return r && r.active && (await caches.keys()).some((k) => k.startsWith('regrow-'));
}, { timeout: 180000, polling: 250 });

// First visit and repeat start of a deployable folder, on one profile.
async function phoneStarts(dir) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'regrow-bench-'));
  const s = await countedServer(dir);
  const out = {};
  try {
    let browser = await launch(profile);
    let page = await asPhone(browser);
    await page.goto(s.url + 'index.html');
    out.firstMs = await firstMenuFrame(page);
    await installed(page);
    await sleep(1000);
    out.firstBytes = s.sent();
    await browser.close();
    const runs = [];
    for (let i = 0; i < 3; i++) {
      browser = await launch(profile);
      page = await asPhone(browser);
      const before = s.sent();
      await page.goto(s.url + 'index.html');
      const ms = await firstMenuFrame(page);
      await sleep(1000);
      runs.push({ ms, bytes: s.sent() - before, parts: await page.evaluate(() => Module.startMs) });
      await browser.close();
    }
    runs.sort((a, b) => a.ms - b.ms);
    out.repeat = runs;
  } finally {
    s.server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  return out;
}

const stats = (list) => {
  const v = [...list].sort((a, b) => a - b);
  return { n: v.length, median: v[v.length >> 1], p95: v[Math.min(v.length - 1, Math.floor(v.length * 0.95))],
           max: v[v.length - 1], over50: v.filter((t) => t > 50).length, over16: v.filter((t) => t > 16.7).length };
};

// The game's own work per frame at 4x, in the test page: the menu from its
// very first frame for `enterAt` s after it, then NEW GAME and 8 s of the untouched game
// scene; and when what the game scene's first frame needs was found out and
// made, and the rest prepared, after the first menu frame.
async function phoneFrames(dir, gpu, enterAt = 5) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'regrow-bench-'));
  const s = await countedServer(dir);
  const browser = await launch(profile, gpu);
  try {
    const page = await asPhone(browser);
    await timeEveryFrame(page);  // from the very first menu frame
    await page.goto(s.url + 'index.html');
    await firstMenuFrame(page);
    await sleep(enterAt * 1000);
    await tapAt(page, 540, 750);  // NEW GAME
    const tapped = await page.evaluate(() => performance.now());
    await page.waitForFunction(() => regrowFrames.some((f) => f[1] === 'Game'), { timeout: 60000 });
    const entered = await page.evaluate(() => performance.now());
    await sleep(8000);
    const frames = await page.evaluate(() => regrowFrames);
    const marks = await page.evaluate(() => Module.startMs);
    const since = (k) => (k in marks ? (marks[k] - marks.firstFrame) / 1000 : NaN);
    const at = frames.findIndex((f) => f[1] === 'Game');
    const game = frames.slice(at + 60).map((f) => f[0]);  // a second in, once it settles
    const ordinary = stats(game).median;
    return { menu: stats(frames.slice(0, at - 1).map((f) => f[0])), game: stats(game), all: stats(frames.map((f) => f[0])),
             // Neither the frame that builds the scene nor the next, which
             // starts it, draws it; the third draws it first.
             entering: frames[at][0], starting: frames[at + 1][0], next: frames[at + 2][0],
             enteringFrames: Math.max(frames[at][0], frames[at + 1][0], frames[at + 2][0]) / ordinary,
             found: since('aheadFound'), pictures: since('aheadPictures'), fonts: since('aheadFonts'), made: since('aheadMade'),
             prepared: since('prepared'),
             tappedAt: (tapped - marks.firstFrame) / 1000, heldFor: (entered - tapped) / 1000 };
  } finally {
    await browser.close();
    s.server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

function printStarts(starts) {
  const kb = (n) => (n / 1000).toFixed(1) + ' KB';
  console.log(`  first visit: ${(starts.firstBytes / 1e6).toFixed(2)} MB on the wire (the offline copy included), ` +
              `first menu frame ${(starts.firstMs / 1000).toFixed(2)} s`);
  console.log(`  repeat start (3 runs): ${starts.repeat.map((r) => kb(r.bytes)).join(', ')} on the wire, first menu frame ` +
              `${starts.repeat.map((r) => (r.ms / 1000).toFixed(2) + ' s').join(', ')}`);
  // Since the navigation, for each: the data read, the wasm compiled, the
  // runtime ready, the game's main entered, its store open, the menu built,
  // the window, renderer and its programs made, the first frame's pictures
  // made, the menu's first frame shown.
  const t = (n) => (n / 1000).toFixed(2);
  const order = ['data', 'wasm', 'runtime', 'main', 'store', 'menu', 'window', 'renderer', 'programs', 'made', 'firstFrame'];
  starts.repeat.forEach(({ parts: r }, i) => {
    console.log(`  repeat start ${i + 1}, each part done at (s): ` +
                order.filter((k) => k in r).map((k) => `${k} ${t(r[k])}`).join(', '));
  });
}

function enterTimes() {
  const i = process.argv.indexOf('--enter-at');
  return i >= 0 ? process.argv[i + 1].split(',').map(Number) : [5];
}

async function phone(withStarts = true) {
  const f = (n) => n.toFixed(1);
  console.log('As a phone (CPU 4x, 1.6 Mbit/s, 150 ms):');
  if (withStarts) printStarts(await phoneStarts(path.join(root, 'build/web/dist')));
  for (const [gpu, enterAt] of [true, false].flatMap((g) => enterTimes().map((t) => [g, t]))) {
    const web = process.argv.indexOf('--web');
    const dir = web >= 0 ? path.resolve(process.argv[web + 1]) : path.join(root, 'build/web-test');
    const frames = await phoneFrames(path.join(dir, 'dist'), gpu, enterAt);
    console.log((gpu ? '  composited on the GPU, as a phone does' : '  composited in software (the page reads each frame back)') +
                `, NEW GAME at ${enterAt} s:`);
    const s2 = (n) => (Number.isNaN(n) ? 'not before the game scene' : n.toFixed(2) + ' s');
    console.log(`    after the first menu frame: the game scene's first frame found out at ${s2(frames.found)}, its ` +
                `pictures made at ${s2(frames.pictures)}, its labels at ${s2(frames.made)}, ` +
                `its fonts' glyphs at ${s2(frames.fonts)}, the rest prepared at ` +
                `${s2(frames.prepared)} (with the labels, the switch waits no longer); NEW GAME tapped at ` +
                `${s2(frames.tappedAt)}, the game scene shown ${s2(frames.heldFor)} later`);
    for (const [what, st] of [['menu', frames.menu], ['game scene, idle', frames.game], ['every frame', frames.all]])
      console.log(`    the game's work per frame, ${what}: median ${f(st.median)} ms, p95 ${f(st.p95)}, max ${f(st.max)}, ` +
                  `${st.over50} of ${st.n} over 50 ms, ${st.over16} over 16.7 ms`);
    console.log(`    entering the game: the frame that builds it ${f(frames.entering)} ms, the one that starts it ` +
                `${f(frames.starting)}, the one that first draws it ${f(frames.next)}: the longest ` +
                `${frames.enteringFrames.toFixed(1)} ordinary frames`);
  }
}

(async () => {
  const startsOf = process.argv.indexOf('--starts');
  if (startsOf >= 0) {
    console.log(`As a phone (CPU 4x, 1.6 Mbit/s, 150 ms), ${process.argv[startsOf + 1]}:`);
    printStarts(await phoneStarts(path.resolve(process.argv[startsOf + 1])));
    return;
  }
  if (process.argv.includes('--phone')) {
    await phone(!process.argv.includes('--frames-only'));
    return;
  }
  const only = process.argv.indexOf('--enter');
  if (only >= 0) {
    printEnter(await enterGame(path.resolve(process.argv[only + 1])));
    return;
  }
  const wasm = await wasmFrame();
  const native = nativeFrame();
  const stream = nativeStream();
  const first = await firstFrame();
  const enter = await enterGame(path.join(root, 'build/web-test'));
  const size = downloadSize();
  const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
  console.log(`late-game frame, median: wasm ${wasm.median_us.toFixed(1)} us, native ${native.median_us.toFixed(1)} us, ` +
              `ratio ${(wasm.median_us / native.median_us).toFixed(2)} (p99 wasm ${wasm.p99_us.toFixed(1)} us, ` +
              `native ${native.p99_us.toFixed(1)} us; ${wasm.adult_level3_trees} adult level-3 trees)`);
  console.log(`theme streams: wasm ${wasm.stream_ms_per_s.toFixed(2)} ms per s of music, native ` +
              `${stream.toFixed(2)}; the game scene's needs found out (in the menu's second frame): ${wasm.needs_ms.toFixed(0)} ms`);
  printEnter(enter);
  console.log(`navigation to first drawn frame (median of 3, fresh profiles): ${first.toFixed(0)} ms`);
  let total = 0, wasmData = 0;
  for (const [f, s] of Object.entries(size)) {
    console.log(`  ${f.padEnd(12)} ${mb(s.bytes).padStart(9)}  gzipped ${mb(s.gzip)}`);
    total += s.gzip;
    if (f === 'regrow.wasm' || f === 'regrow.data') wasmData += s.gzip;
  }
  console.log(`download gzipped: wasm + data ${mb(wasmData)}, everything ${mb(total)}`);
  await phone();
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
