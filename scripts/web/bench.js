#!/usr/bin/env node
// The web build's figures, from one run on this machine (not a test):
//   - the median late-game frame (15 adult level-3 trees, every component,
//     the SQLite store on) in wasm in headless chromium and natively, and
//     their ratio;
//   - the time from navigation to the first drawn frame (a fresh profile, so
//     nothing is cached);
//   - the download, gzipped.
// Needs build/web, build/web-bench (target regrow_web_bench), the native
// build/default/bench_late_game_bench and tests/web's node_modules:
//   cmake --build --preset web --target regrow_web_bench && node scripts/web/bench.js
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const root = path.resolve(__dirname, '../..');
const puppeteer = require(path.join(root, 'tests/web/node_modules/puppeteer-core'));
const { serve } = require('./serve.js');

function launch(profile) {
  const args = ['--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required', '--no-first-run'];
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

(async () => {
  const wasm = await wasmFrame();
  const native = nativeFrame();
  const first = await firstFrame();
  const size = downloadSize();
  const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
  console.log(`late-game frame, median: wasm ${wasm.median_us.toFixed(1)} us, native ${native.median_us.toFixed(1)} us, ` +
              `ratio ${(wasm.median_us / native.median_us).toFixed(2)} (p99 wasm ${wasm.p99_us.toFixed(1)} us, ` +
              `native ${native.p99_us.toFixed(1)} us; ${wasm.adult_level3_trees} adult level-3 trees)`);
  console.log(`navigation to first drawn frame (median of 3, fresh profiles): ${first.toFixed(0)} ms`);
  let total = 0, wasmData = 0;
  for (const [f, s] of Object.entries(size)) {
    console.log(`  ${f.padEnd(12)} ${mb(s.bytes).padStart(9)}  gzipped ${mb(s.gzip)}`);
    total += s.gzip;
    if (f === 'regrow.wasm' || f === 'regrow.data') wasmData += s.gzip;
  }
  console.log(`download gzipped: wasm + data ${mb(wasmData)}, everything ${mb(total)}`);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
