// NEW GAME tapped as soon as the menu shows, on a phone's CPU (throttled 4x):
// the switch waits on the menu until the game scene's first frame is made, so
// that frame rasterises no picture; and an ERASE whose switch still waits is
// kept by a reload (the next start finds no saved world).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');

module.exports = async function heldSwitch({ webDir, serve, launch, openGame, hook, tap, waitFor, sleep, record, check }) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'regrow-web-held-'));
  const server = await serve(path.join(webDir, 'dist'));
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  const log = [];
  let browser;
  const scene = async (page) => (await hook(page, 'scene')).trim();
  const pictures = async (page) => (await hook(page, 'pictures')).trim();
  const asPhone = async (page) => {
    const cdp = await page.target().createCDPSession();
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  };
  // Taps where the button is, then reads how the switch went: whether it
  // was seen waiting, and the pictures once the game scene shows.
  const enter = async (page, x, y) => {
    await tap(page, x, y);
    let held = false;
    await waitFor('the game scene', async () => {
      held = held || / held=1 /.test(await pictures(page));
      return (await scene(page)) === 'Game';
    }, 60000);
    return { held, drawn: await pictures(page) };
  };
  try {
    browser = await launch(profile);
    let page = await openGame(browser, url, log);
    await asPhone(page);
    let r = await enter(page, 540, 750);  // NEW GAME, nothing stored
    check(r.held && / entering=0$/.test(r.drawn),
          `NEW GAME at the first menu frame waits for the game's first frame, which rasterises nothing (${r.drawn})`);
    for (let i = 0; i < 5; i++) {
      await tap(page, 540, 880);  // the garbage pile
      await sleep(120);
    }
    await waitFor('5 taps', async () => record(await hook(page, 'keys'), 'MyTapData')?.tapCount === 5, 10000);
    const synced = await page.evaluate(() => Module.regrowSyncsDone);
    await waitFor('a save to IndexedDB', async () => (await page.evaluate(() => Module.regrowSyncsDone)) > synced, 8000);

    // A stored world: NEW GAME asks, ERASE erases and asks for the game, and
    // the page is reloaded while that switch still waits.
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.firstFrameMs > 0, { timeout: 60000 });
    await asPhone(page);
    await tap(page, 540, 750);  // NEW GAME
    await waitFor('the question', async () => (await hook(page, 'dump Canvas/ConfirmNewGame')).includes('shown=1'), 5000);
    await tap(page, 540, 850);  // ERASE
    const waited = await waitFor('the switch to wait', async () => / held=1 /.test(await pictures(page)) ||
                                 (await scene(page)) === 'Game', 10000);
    const stillHeld = / held=1 /.test(await pictures(page));
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.firstFrameMs > 0, { timeout: 60000 });
    // Only the menu's own switches are stored again (as they are every frame).
    const left = (await hook(page, 'keys')).split('\n').filter(Boolean).map((l) => l.split(' ')[0])
      .filter((k) => k !== 'MySound' && k !== 'MySoundAudio');
    check(waited && stillHeld && left.length === 0,
          `an ERASE reloaded while its switch waits is kept: no world is stored (held ${stillHeld}; left: ${left})`);
    await asPhone(page);
    r = await enter(page, 540, 750);  // NEW GAME, at once again: nothing stored to ask about
    check(/ entering=0$/.test(r.drawn), `and the new game enters with its pictures made (${r.drawn})`);
  } catch (e) {
    check(false, 'a switch held for the first frame: ' + e.message);
    console.log(log.slice(-20).map((l) => '  | ' + l).join('\n'));
  } finally {
    if (browser) await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
};
