#!/usr/bin/env node
// Where a repeat start's time goes, as on a phone (CPU 4x, 1.6 Mbit/s,
// 150 ms): chromium's CPU profiler from the navigation to the first menu
// frame, the heaviest functions by their own time and by their time with
// what they call. For names in the wasm, link a folder with
// -DREGROW_WEB_PROFILE_FUNCS=ON (a measuring build, never shipped).
//   node scripts/web/profile_start.js [DIR] [--top N] [--out FILE.cpuprofile]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');

const root = path.resolve(__dirname, '../..');
const puppeteer = require(path.join(root, 'tests/web/node_modules/puppeteer-core'));
const { serve } = require('./serve.js');
const { tally } = require('./cpu_profile.js');

const argv = process.argv.slice(2);
const opt = (name, dflt) => { const i = argv.indexOf(name); return i >= 0 ? argv.splice(i, 2)[1] : dflt; };
const top = Number(opt('--top', 25));
const out = opt('--out', '');
const dir = path.resolve(argv[0] || path.join(root, 'build/web/dist'));

function launch(profile) {
  const args = ['--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required', '--no-first-run'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
                            userDataDir: profile, args, protocolTimeout: 300000 });
}

async function asPhone(browser) {
  const page = await browser.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const cdp = await page.target().createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions',
                 { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 });
  return { page, cdp };
}

const firstFrame = (page) => page.waitForFunction(() => window.Module && Module.firstFrameMs > 0, { timeout: 180000 })
  .then(() => page.evaluate(() => ({ first: Module.firstFrameMs, parts: Module.startMs })));

(async () => {
  const profileDir = fs.mkdtempSync(path.join(os.tmpdir(), 'regrow-profile-'));
  const server = await serve(dir);
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  try {
    let browser = await launch(profileDir);  // the first visit installs the game
    let { page } = await asPhone(browser);
    await page.goto(url);
    await firstFrame(page);
    await page.waitForFunction(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return r && r.active && (await caches.keys()).some((k) => k.startsWith('regrow-'));
    }, { timeout: 180000, polling: 250 });
    await new Promise((r) => setTimeout(r, 1000));
    await browser.close();

    browser = await launch(profileDir);
    const phone = await asPhone(browser);
    await phone.cdp.send('Profiler.enable');
    await phone.cdp.send('Profiler.setSamplingInterval', { interval: 200 });
    await phone.cdp.send('Profiler.start');
    await phone.page.goto(url);
    const f = await firstFrame(phone.page);
    const { profile } = await phone.cdp.send('Profiler.stop');
    await browser.close();
    if (out) fs.writeFileSync(out, JSON.stringify(profile));
    const t = (n) => (n / 1000).toFixed(2) + ' s';
    console.log(`first menu frame ${t(f.first)}; done by then (s): ` +
                Object.entries(f.parts).sort((a, b) => a[1] - b[1]).map(([k, v]) => `${k} ${(v / 1000).toFixed(2)}`).join(', '));
    const { self, total } = tally(profile);
    for (const [what, m] of [['own time', self], ['with what it calls', total]]) {
      console.log(`heaviest by ${what} (ms, at 4x):`);
      [...m].sort((a, b) => b[1] - a[1]).slice(0, top).forEach(([k, v]) => console.log(`  ${v.toFixed(1).padStart(8)}  ${k}`));
    }
  } finally {
    server.close();
    fs.rmSync(profileDir, { recursive: true, force: true });
  }
})().catch((e) => { console.error(e); process.exit(1); });
