// control.ini in the browser. Two tabs of the page share it: what a
// program in one changes is merged key by key into the file as the other
// left it, so a dialog that was open in one tab while the other set a
// password keeps that password. Storage that goes away while the page is
// open (the person clears the site's data, another tab deletes the
// database) is opened again at the next write, and never held against
// another tab's deletion.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { overlayEnded, overlayRunning, storedProfile } from './page-helpers.mjs';
import { browserAndServer, watchedPage } from './support.mjs';

// The section's lines of an INI text, as {key: value}.
function section(text, name) {
  const out = {};
  let inside = false;
  for (const line of text.split(/\r?\n/)) {
    const header = /^\[(.*)\]$/.exec(line.trim());
    if (header) inside = header[1].toLowerCase() === name.toLowerCase();
    else if (inside && line.includes('='))
      out[line.slice(0, line.indexOf('=')).trim()] = line.slice(line.indexOf('=') + 1).trim();
  }
  return out;
}

describe('the settings store', () => {
  const suite = browserAndServer({
    fixtures: { 'other.html': '<!doctype html><title>another page of the site</title>' },
  });

  it('a dialog closed in one tab keeps the password another tab set while it was open', async () => {
    const context = await suite.browser.newContext({ viewport: { width: 1024, height: 768 } });
    const [a, b] = [await watchedPage(context), await watchedPage(context)];
    await a.goto(suite.server.url);
    await b.goto(suite.server.url);
    await storedProfile(a, "; the person's own note\r\n[Other]\r\nkept=yes\r\n");

    await a.locator('.saver[data-saver=dripfall] [data-action=configure]').click();
    await overlayRunning(a);

    // Tab B: Lumiweave's Settings, Password Protected, Set Password, OK, OK.
    await b.bringToFront();
    await b.locator('.saver[data-saver=lumiweave] [data-action=configure]').click();
    await overlayRunning(b);
    await b.keyboard.press('Alt+P');
    await b.waitForTimeout(200);
    await b.keyboard.press('Alt+S');
    await b.waitForTimeout(300);
    await b.keyboard.type('Secret9');
    await b.keyboard.press('Tab');
    await b.keyboard.type('Secret9');
    await b.keyboard.press('Enter');
    await b.waitForTimeout(300);
    await b.keyboard.press('Enter');
    await overlayEnded(b, 1);
    const afterB = await storedProfile(b);
    assert.equal(section(afterB, 'ScreenSaver.Lumiweave').PWProtected, '1', afterB);

    // Tab A, whose dialog read the file before B wrote it: Speed 7, OK.
    await a.bringToFront();
    await a.keyboard.press('Alt+S');
    await a.keyboard.type('7');
    await a.keyboard.press('Enter');
    await overlayEnded(a, 1);

    const stored = await storedProfile(a);
    assert.equal(section(stored, 'ScreenSaver.Dripfall').speed, '7', stored);
    assert.equal(
      section(stored, 'ScreenSaver.Lumiweave').PWProtected,
      '1',
      `B's protection stays: ${stored}`,
    );
    for (const [name, values] of Object.entries({
      'ScreenSaver.Lumiweave': section(afterB, 'ScreenSaver.Lumiweave'),
      ScreenSaver: section(afterB, 'ScreenSaver'),
    })) {
      assert.deepEqual(section(stored, name), values, `[${name}] as B left it: ${stored}`);
    }
    assert.ok(
      stored.startsWith("; the person's own note\r\n[Other]\r\nkept=yes\r\n"),
      `untouched lines stay byte for byte: ${stored}`,
    );
    assert.deepEqual([...a.problems, ...b.problems], []);
    await context.close();
  });

  // Dripfall's configure dialog, Speed set, OK; gives the stored file.
  async function setSpeed(page, speed, runs) {
    await page.locator('.saver[data-saver=dripfall] [data-action=configure]').click();
    await overlayRunning(page);
    await page.keyboard.press('Alt+S');
    await page.keyboard.type(speed);
    await page.keyboard.press('Enter');
    await overlayEnded(page, runs);
    assert.equal(await page.textContent('#w16-message'), '', 'no word of refused storage');
    return storedProfile(page);
  }

  it("keeps the settings after the site's data was cleared while the page was open", async () => {
    const context = await suite.browser.newContext();
    const page = await watchedPage(context);
    await page.goto(suite.server.url);
    assert.match(await setSpeed(page, '4', 1), /^speed=4\r?$/m);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Storage.clearDataForOrigin', {
      origin: new URL(suite.server.url).origin,
      storageTypes: 'all',
    });
    assert.equal(await storedProfile(page), null, 'the data is gone');
    assert.match(await setSpeed(page, '6', 2), /^speed=6\r?$/m);
    assert.match(await setSpeed(page, '8', 3), /^speed=8\r?$/m);
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  it('another tab deleting the database is not kept waiting, and the page then stores anew', async () => {
    const context = await suite.browser.newContext();
    const [page, other] = [await watchedPage(context), await watchedPage(context)];
    await page.goto(suite.server.url);
    assert.match(await setSpeed(page, '4', 1), /^speed=4\r?$/m);
    await other.goto(`${suite.server.url}fixtures/other.html`);
    const outcome = await other.evaluate(
      () =>
        new Promise((resolve) => {
          const r = indexedDB.deleteDatabase('w16-profile');
          r.onsuccess = () => resolve('deleted');
          r.onerror = () => resolve('error');
          setTimeout(() => resolve('still waiting after 5 s'), 5000);
        }),
    );
    assert.equal(outcome, 'deleted');
    assert.match(await setSpeed(page, '6', 2), /^speed=6\r?$/m);
    assert.deepEqual(page.problems, []);
    await context.close();
  });
});
