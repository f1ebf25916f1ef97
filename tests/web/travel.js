// A save that travels: a late game exported by the native build is imported
// in the page through its file picker, exported again as a download, and
// that download imported by the native build; both hold the same game. The
// page's settings outlive a browser restart beside the save.
// REGROW_WRITE_WEB_FIXTURE=1 keeps the page's export as the native tests'
// tests/fixtures/late_game_web.regrow.
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

function keyLines(text) {
  const out = {};
  for (const line of text.split('\n')) {
    const m = /^key (\S+)(?: (.*))?$/.exec(line);
    if (m) out[m[1]] = m[2] || '';
  }
  return out;
}

function sameKeys(check, got, want, what) {
  const names = Object.keys(want);
  const differ = names.filter((k) => got[k] !== want[k]);
  check(names.length === 17 && differ.length === 0, `${what} (${differ.length ? 'differ: ' + differ.join(' ') : '17 keys'})`);
}

module.exports = async function travel(t) {
  const { check, hook, tap, waitFor } = t;
  const fixture = path.join(t.root, 'tests/fixtures/late_game.regrow');
  const want = keyLines(fs.readFileSync(fixture, 'utf8'));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'regrow-web-travel-'));
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'regrow-web-downloads-'));
  const server = await t.serve(t.webDir);
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  const log = [];
  const shown = async (page, p) => (await hook(page, 'dump ' + p)).includes('shown=1');
  const message = async (page) => (await hook(page, 'dump Canvas/SavePage/Message')).trim();
  try {
    let browser = await t.launch(profile);
    let page = await t.openGame(browser, url, log);

    // Native to web: the file picker.
    await tap(page, 185, 1830);  // SAVE
    await waitFor('the SAVE page', () => shown(page, 'Canvas/SavePage'));
    const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 15000 }), tap(page, 780, 1170)]);  // IMPORT
    await chooser.accept([fixture]);
    await waitFor('the import', async () => (await message(page)).includes('Imported'));
    sameKeys(check, Object.fromEntries((await hook(page, 'keys')).split('\n').filter((l) => l).map((l) => {
      const at = l.indexOf(' ');
      return at < 0 ? [l, ''] : [l.slice(0, at), l.slice(at + 1)];
    })), want, 'a natively exported late game imports in the page, key for key');
    const stats = await page.evaluate(() => Module.FS.readFile('/save/regrow-stats.ini', { encoding: 'utf8' }));
    check(stats.includes('worlds_saved=1'), 'its statistics come with it, beside the save');
    check(await shown(page, 'Canvas/SavePage/UndoImport'), 'UNDO IMPORT is offered');

    // Web to native: a download.
    const cdp = await page.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await tap(page, 300, 1170);  // EXPORT
    const name = await waitFor('the download', () => fs.readdirSync(downloads).find((f) => f.endsWith('.regrow')));
    check(/^regrow-\d{4}-\d\d-\d\d\.regrow$/.test(name), `the page downloads ${name}`);
    const downloaded = path.join(downloads, name);
    if (process.env.REGROW_WRITE_WEB_FIXTURE)
      fs.copyFileSync(downloaded, path.join(t.root, 'tests/fixtures/late_game_web.regrow'));
    const save = path.join(downloads, 'native', 'regrow.db');
    const imported = spawnSync(t.native, ['--save', save, '--import', downloaded], { encoding: 'utf8' });
    check(imported.status === 0, `the native build imports the page's export (${(imported.stdout + imported.stderr).trim()})`);
    const again = path.join(downloads, 'again.regrow');
    const exported = spawnSync(t.native, ['--save', save, '--export', again], { encoding: 'utf8' });
    check(exported.status === 0, 'and exports it again');
    sameKeys(check, keyLines(fs.readFileSync(again, 'utf8')), want, 'the same game went there and back');

    // The text form: PASTE TEXT asks with the browser's own prompt.
    check((await message(page)).includes('Exported'), 'the page says where the export went');
    page.once('dialog', (d) => d.accept('regrow:' + fs.readFileSync(fixture).toString('base64')));
    await tap(page, 780, 990);  // PASTE TEXT
    check(await waitFor('the pasted import', async () => (await message(page)).includes('Imported'), 10000)
      .catch(() => false), 'the same game pasted as text imports in the page');

    // Settings beside the save in the page: the music a fifth lower survives a restart.
    await tap(page, 540, 420);  // BACK
    await tap(page, 540, 1830);  // SETTINGS
    await waitFor('the SETTINGS page', () => shown(page, 'Canvas/SettingsPage'));
    await tap(page, 370, 1380);
    await tap(page, 370, 1380);
    await waitFor('the music at 80%', async () => (await hook(page, 'dump Canvas/SettingsPage/MusicVolume/Value')).includes('80%'));
    const synced = await page.evaluate(() => Module.regrowSyncsDone);
    await waitFor('a save to IndexedDB', async () => (await page.evaluate(() => Module.regrowSyncsDone)) > synced, 6000);
    await browser.close();
    browser = await t.launch(profile);
    page = await t.openGame(browser, url, log);
    const settings = await page.evaluate(() => Module.FS.readFile('/save/regrow-settings.ini', { encoding: 'utf8' }));
    check(settings.includes('volume.music=0.8'), 'the settings file came back from IndexedDB');
    await tap(page, 540, 1830);  // SETTINGS
    await waitFor('the SETTINGS page', () => shown(page, 'Canvas/SettingsPage'));
    check((await hook(page, 'dump Canvas/SettingsPage/MusicVolume/Value')).includes('80%'), 'and the page shows it');
    check(!(await hook(page, 'dump Canvas/SettingsPage/Fullscreen')).includes('shown=1'), 'a page offers no full screen');
    await browser.close();
  } catch (e) {
    check(false, 'travel: ' + e.message);
    console.log(log.slice(-20).map((l) => '  | ' + l).join('\n'));
  } finally {
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
    fs.rmSync(downloads, { recursive: true, force: true });
  }
};
