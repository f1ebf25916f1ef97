#!/usr/bin/env node
// The page's frame work and its cost at rest, from one run on this machine
// (not a test), on a 390x844 phone viewport at 3 device pixels per CSS pixel:
//   - with chromium's CPU throttling (4x unless --rate says otherwise): every
//     main-loop iteration timed from the first menu frame on, through the
//     menu until everything made ahead is ready, NEW GAME, and 5 s of the
//     game scene untouched (from its fifth frame): per part the median, p95
//     and worst frame and the frames over 50 ms and over 16.7 ms; the
//     entering frames against the game's ordinary ones; for the game, the
//     steps a frame ran (as many as the display's pace asks), the frames
//     drawn and the work a step;
//   - unthrottled: CPU per wall-clock second at rest on the menu and in the
//     game scene (5 s each), of all chromium's processes and of the page's
//     main thread alone, with the game frames stepped and shown a second.
// Needs build/web-test (target regrow_test_page) and tests/web's node_modules:
//   cmake --build --preset web --target regrow_test_page && node scripts/web/bench_frames.js
// `--web DIR` measures the test page in DIR instead (an older build's, for a
// figure before a change); REGROW_BENCH_DUMP=FILE keeps the throttled run's
// frames as JSON ([ms, scene, frames shown so far, steps so far] each). The
// machine's load shows in every figure: read them against `uptime`.
'use strict';
const { execSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const root = path.resolve(__dirname, '../..');
const puppeteer = require(path.join(root, 'tests/web/node_modules/puppeteer-core'));
const { serve } = require('./serve.js');
const { timeEveryFrame } = require('./every_frame.js');

const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i >= 0 ? process.argv[i + 1] : fallback;
};
const webDir = path.resolve(arg('--web', path.join(root, 'build/web-test')));
const rate = Number(arg('--rate', '4'));
// Headless chromium composites in software unless told otherwise: its main
// thread then reads every WebGL frame back, as a phone's GPU compositor does
// not. `--compositor software` measures that way.
const gpu = arg('--compositor', 'gpu') === 'gpu';
const VIEW = { width: 390, height: 844 };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const ticks = Number(execSync('getconf CLK_TCK').toString().trim()) || 100;

// CPU seconds of a process and all below it, from /proc.
function treeCpu(rootPid) {
  const stats = [];
  for (const d of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const line = fs.readFileSync(`/proc/${d}/stat`, 'utf8');
      const f = line.slice(line.lastIndexOf(')') + 2).split(' ');
      stats.push({ pid: Number(d), ppid: Number(f[1]), cpu: (Number(f[11]) + Number(f[12])) / ticks });
    } catch (e) { /* gone meanwhile */ }
  }
  const inTree = new Set([rootPid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const s of stats) if (!inTree.has(s.pid) && inTree.has(s.ppid)) { inTree.add(s.pid); grew = true; }
  }
  return stats.filter((s) => inTree.has(s.pid)).reduce((a, s) => a + s.cpu, 0);
}

function tapAt(page, x, y) {  // logical 1080x1920 (y from the bottom), letterboxed
  const s = Math.min(VIEW.width / 1080, VIEW.height / 1920);
  return page.touchscreen.tap((VIEW.width - 1080 * s) / 2 + x * s, (VIEW.height - 1920 * s) / 2 + (1920 - y) * s);
}

async function open(dir, fn) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'regrow-frames-'));
  const server = await serve(dir);
  const args = ['--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required', '--no-first-run',
                ...(gpu ? ['--ignore-gpu-blocklist', '--use-gl=angle', '--use-angle=swiftshader'] : [])];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  // REGROW_BENCH_CHROMIUM_ARGS: more switches, space-separated (for an experiment).
  if (process.env.REGROW_BENCH_CHROMIUM_ARGS) args.push(...process.env.REGROW_BENCH_CHROMIUM_ARGS.split(' ').filter(Boolean));
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
                                           userDataDir: profile, args, protocolTimeout: 300000 });
  try {
    const page = await browser.newPage();
    if (process.env.REGROW_BENCH_CONSOLE) page.on('console', (m) => console.log(`[page] ${m.text()}`));
    await page.setViewport({ ...VIEW, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    const cdp = await page.createCDPSession();
    await timeEveryFrame(page);
    return await fn({ browser, page, cdp, url: `http://127.0.0.1:${server.address().port}/index.html` });
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

const ask = (page, line) => page.evaluate((l) => Module.ccall('regrow_test_command', 'string', ['string'], [l]).trim(), line);

function stats(ms) {
  const v = [...ms].sort((a, b) => a - b);
  const q = (p) => v[Math.min(v.length - 1, Math.floor(p * v.length))];
  return { n: v.length, median: q(0.5), p95: q(0.95), max: v[v.length - 1],
           over50: v.filter((t) => t > 50).length, over16: v.filter((t) => t > 1000 / 60).length };
}
const show = (s) => `median ${s.median.toFixed(2)} ms, p95 ${s.p95.toFixed(2)}, worst ${s.max.toFixed(1)}, ` +
                    `${s.over50} over 50 ms and ${s.over16} over 16.7 ms of ${s.n}`;

// Throttled: the menu from its first frame until all is made ahead, entering
// the game, the game untouched.
async function throttled() {
  return open(webDir, async ({ page, cdp, url }) => {
    await cdp.send('Emulation.setCPUThrottlingRate', { rate });
    await page.goto(url);
    await page.waitForFunction(() => window.Module && Module.firstFrameMs > 0, { timeout: 120000 });
    const menuStart = Date.now();
    while (!/ahead=1/.test(await ask(page, 'pictures'))) {
      if (Date.now() - menuStart > 120000) throw new Error('nothing made ahead after 120 s');
      await sleep(250);
    }
    const aheadS = (Date.now() - menuStart) / 1000;
    await sleep(1000);
    await tapAt(page, 540, 750);  // NEW GAME
    await page.waitForFunction(() => regrowFrames.some((f) => f[1] === 'Game'), { timeout: 60000 });
    await sleep(5000);
    const frames = await page.evaluate(() => regrowFrames);
    const at = frames.findIndex((f) => f[1] === 'Game');
    if (process.env.REGROW_BENCH_DUMP) fs.writeFileSync(process.env.REGROW_BENCH_DUMP, JSON.stringify(frames));
    const gameFrames = frames.slice(at + 4);  // past the entering
    const game = gameFrames.map((f) => f[0]);
    const ordinary = stats(game).median;
    // The steps each of those frames ran (the display's pace decides how many),
    // the frames drawn among them, and the work a game step costs on average.
    const last = gameFrames[gameFrames.length - 1], before = frames[at + 3];
    const steps = last[3] - before[3], drawn = last[2] - before[2];
    const perStep = steps > 0 ? game.reduce((a, m) => a + m, 0) / steps : NaN;
    return { aheadS, first: frames[0][0], menu: stats(frames.slice(1, at).map((f) => f[0])), game: stats(game),
             entering: frames.slice(at, at + 4).map((f) => f[0]), ordinary, steps, drawn, perStep };
  });
}

// Unthrottled: CPU a second at rest on the menu, then in the game.
async function atRest() {
  return open(webDir, async ({ browser, page, cdp, url }) => {
    await cdp.send('Performance.enable');
    await page.goto(url);
    await page.waitForFunction(() => window.Module && Module.firstFrameMs > 0, { timeout: 120000 });
    const pid = browser.process().pid;
    const measure = async () => {
      const task = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
      const counts = async () => ((await ask(page, 'frames')).match(/\d+/g) || [NaN, NaN]).map(Number);
      const [c0, m0, f0, t0] = [treeCpu(pid), await task(), await counts(), Date.now()];
      await sleep(5000);
      const [c1, m1, f1, t1] = [treeCpu(pid), await task(), await counts(), Date.now()];
      const s = (t1 - t0) / 1000;
      return { all: 100 * (c1 - c0) / s, main: 100 * (m1 - m0) / s, stepped: (f1[0] - f0[0]) / s, shown: (f1[1] - f0[1]) / s };
    };
    const started = Date.now();
    while (!/ahead=1/.test(await ask(page, 'pictures')) && Date.now() - started < 60000) await sleep(250);
    await sleep(1000);
    const menu = await measure();
    await tapAt(page, 540, 750);
    await page.waitForFunction(() => regrowFrames.some((f) => f[1] === 'Game'), { timeout: 60000 });
    await sleep(2000);
    const game = await measure();
    return { menu, game };
  });
}

(async () => {
  const t = await throttled();
  console.log(`CPU throttled ${rate}x (${path.relative(root, webDir) || webDir}, composited ${gpu ? 'on the GPU' : 'in software'}):`);
  console.log(`  first menu frame ${t.first.toFixed(1)} ms; everything ahead ready ${t.aheadS.toFixed(1)} s after it`);
  console.log(`  menu frames: ${show(t.menu)}`);
  console.log(`  game frames, untouched: ${show(t.game)}`);
  console.log(`    ${(t.steps / t.game.n).toFixed(1)} game steps a frame, ${t.drawn} of ${t.game.n} frames drawn, ` +
              `${t.perStep.toFixed(2)} ms of work a step`);
  // The frame that builds the game scene and the one that starts it do not
  // draw it; the third does.
  console.log(`  entering: ${t.entering.map((m) => m.toFixed(1)).join(', ')} ms, the longest of the first three ` +
              `${(Math.max(...t.entering.slice(0, 3)) / t.ordinary).toFixed(1)} ordinary frames`);
  const r = await atRest();
  const line = (s) => `${s.all.toFixed(0)} % of a core in all chromium's processes, ${s.main.toFixed(0)} % on the ` +
                      `page's main thread; ${s.stepped.toFixed(0)} frames stepped and ${s.shown.toFixed(1)} shown a second`;
  console.log('At rest, unthrottled:');
  console.log(`  menu: ${line(r.menu)}`);
  console.log(`  game: ${line(r.game)}`);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
