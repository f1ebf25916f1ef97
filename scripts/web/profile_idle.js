#!/usr/bin/env node
// Where the idle game scene's frames go: opens the test page in DIR (default
// build/web-test) as a 390x844 phone at 3x with chromium's CPU throttled 4x,
// waits until everything is made ahead, starts a NEW GAME and, 2 s in,
// samples 5 s of it with chromium's CPU profiler; prints the heaviest
// functions by own time and with what they call. Link the test page with
// `cmake --preset web -DREGROW_WEB_PROFILE_FUNCS=ON` for the wasm's names.
//   node scripts/web/profile_idle.js [DIR] [--rate N] [--compositor software] [--top N] [--out FILE.cpuprofile]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');

const root = path.resolve(__dirname, '../..');
const puppeteer = require(path.join(root, 'tests/web/node_modules/puppeteer-core'));
const { serve } = require('./serve.js');
const { tally } = require('./cpu_profile.js');

const argv = process.argv.slice(2);
const opt = (name, fallback) => {
  const i = argv.indexOf(name);
  return i >= 0 ? argv.splice(i, 2)[1] : fallback;
};
const rate = Number(opt('--rate', '4'));
const gpu = opt('--compositor', 'gpu') === 'gpu';
const top = Number(opt('--top', '40'));
const out = opt('--out', '');
const dir = path.resolve(argv[0] || path.join(root, 'build/web-test'));
const VIEW = { width: 390, height: 844 };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function tapAt(page, x, y) {  // logical 1080x1920 (y from the bottom), letterboxed
  const s = Math.min(VIEW.width / 1080, VIEW.height / 1920);
  return page.touchscreen.tap((VIEW.width - 1080 * s) / 2 + x * s, (VIEW.height - 1920 * s) / 2 + (1920 - y) * s);
}

(async () => {
  const profileDir = fs.mkdtempSync(path.join(os.tmpdir(), 'regrow-profile-'));
  const server = await serve(dir);
  const args = ['--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required', '--no-first-run',
                ...(gpu ? ['--ignore-gpu-blocklist', '--use-gl=angle', '--use-angle=swiftshader'] : [])];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
                                           userDataDir: profileDir, args, protocolTimeout: 300000 });
  try {
    const page = await browser.newPage();
    await page.setViewport({ ...VIEW, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setCPUThrottlingRate', { rate });
    await page.goto(`http://127.0.0.1:${server.address().port}/index.html`);
    await page.waitForFunction(() => window.Module && Module.firstFrameMs > 0, { timeout: 120000 });
    const ask = (l) => page.evaluate((line) => Module.ccall('regrow_test_command', 'string', ['string'], [line]).trim(), l);
    for (const t0 = Date.now(); !/ahead=1/.test(await ask('pictures')) && Date.now() - t0 < 120000;) await sleep(250);
    await sleep(1000);
    await tapAt(page, 540, 750);  // NEW GAME
    for (const t0 = Date.now(); (await ask('scene')) !== 'Game' && Date.now() - t0 < 60000;) await sleep(100);
    await sleep(2000);
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
    await cdp.send('Profiler.start');
    const before = await ask('frames');
    await sleep(5000);
    const after = await ask('frames');
    const { profile } = await cdp.send('Profiler.stop');
    if (out) fs.writeFileSync(out, JSON.stringify(profile));
    console.log(`5 s of the idle game scene at ${rate}x, composited ${gpu ? 'on the GPU' : 'in software'}: ` +
                `frames ${before} -> ${after}`);
    const { self, total } = tally(profile);
    for (const [what, m] of [['own time', self], ['with what it calls', total]]) {
      console.log(`heaviest by ${what} (ms):`);
      [...m].sort((a, b) => b[1] - a[1]).slice(0, top)
        .forEach(([k, v]) => console.log(`  ${v.toFixed(1).padStart(8)}  ${k.slice(0, 150)}`));
    }
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profileDir, { recursive: true, force: true });
  }
})().catch((e) => { console.error(e); process.exit(1); });
