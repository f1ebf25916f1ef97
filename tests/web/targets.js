// Touch targets on a 360x800 phone: a tap near the edge of a small control's
// touch box, off its picture, lands on it (the box is at least 48 CSS px,
// 144 of the game's 1080 logical px across).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');

const VIEW = { width: 360, height: 800 };
// Logical screen 1080x1920 (y from the bottom), letterboxed into the viewport.
function screenPoint(x, y) {
  const s = Math.min(VIEW.width / 1080, VIEW.height / 1920);
  const ox = (VIEW.width - 1080 * s) / 2, oy = (VIEW.height - 1920 * s) / 2;
  return { x: ox + x * s, y: oy + (1920 - y) * s };
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const hook = (page, line) => page.evaluate((l) => Module.ccall('regrow_test_command', 'string', ['string'], [l]), line);
async function waitFor(fn, ms = 5000) {
  const end = Date.now() + ms;
  for (;;) {
    if (await fn()) return true;
    if (Date.now() > end) return false;
    await sleep(50);
  }
}

module.exports = async function touchTargets({ webDir, serve, launch, check }) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'regrow-web-targets-'));
  const server = await serve(path.join(webDir, 'dist'));
  const browser = await launch(profile);
  try {
    const page = await browser.newPage();
    await page.setViewport({ ...VIEW, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    await page.goto(`http://127.0.0.1:${server.address().port}/index.html`);
    await page.waitForFunction(() => window.Module && Module.firstFrameMs > 0, { timeout: 60000 });
    const tap = (x, y) => { const p = screenPoint(x, y); return page.touchscreen.tap(p.x, p.y); };
    const shows = async (path, what) => (await hook(page, `dump ${path}`)).includes(what);

    await tap(540, 750);  // NEW GAME
    check(await waitFor(async () => (await hook(page, 'scene')).trim() === 'Game', 15000), 'targets: a new game');
    await sleep(500);  // the property menu has slid in
    // The shop's tab is drawn from 640 up; its touch box reaches down to 606.
    await tap(540, 612);
    check(await waitFor(() => shows('Canvas/PropertyMenu/PageTitle', 'text="SEED SHOP"')),
          'targets: a tap 9 CSS px under the shop tab\'s picture chooses the shop page');
    await tap(540, 330);  // BUY SEEDS opens the shop
    check(await waitFor(() => shows('Canvas/PropertyMenu/ShopPage/ShopPanel', 'shown=1')), 'targets: the shop opens');
    // The close is 70 px wide at (880, 595); its touch box lies below it, 808..952 by 462..606.
    await tap(945, 470);
    check(await waitFor(() => shows('Canvas/PropertyMenu/ShopPage/ShopPanel', 'shown=0')),
          'targets: a tap at the corner of the close\'s touch box, off its picture, closes the shop');
    // Just past that box, on the tap screen's right arrow's side of it, nothing is closed or pressed.
    await tap(540, 330);
    await waitFor(() => shows('Canvas/PropertyMenu/ShopPage/ShopPanel', 'shown=1'));
    await tap(880, 450);
    await sleep(300);
    check(await shows('Canvas/PropertyMenu/ShopPage/ShopPanel', 'shown=1'),
          'targets: below the close\'s touch box the shop stays open');
  } catch (e) {
    check(false, 'targets: ' + e.message);
  } finally {
    await browser.close();
    server.close();
    server.closeAllConnections();
    fs.rmSync(profile, { recursive: true, force: true });
  }
};
