// A person at the page: the configure dialog driven by the page's real
// keyboard and mouse events keeps its settings across a reload, and a
// full-screen run with a password set ends only on the right password.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import {
  clickScreen,
  overlayRunning,
  overlayRuns,
  passwordProfile,
  storedProfile,
} from './page-helpers.mjs';
import { browserAndServer, watchedPage } from './support.mjs';

describe('a person at the page', () => {
  const suite = browserAndServer();

  it("keeps the configure dialog's settings, set by keyboard and mouse, across a reload", async () => {
    const context = await suite.browser.newContext({ viewport: { width: 1024, height: 768 } });
    const page = await watchedPage(context);
    await page.goto(suite.server.url);
    await page.locator('.saver[data-saver=dripfall] [data-action=configure]').click();
    await overlayRunning(page);
    await clickScreen(page, 200, 106); // the Quarter check box: ticked by default
    await page.waitForTimeout(200);
    await page.keyboard.press('Alt+S'); // to the speed field, its text selected
    await page.keyboard.type('77');
    await page.waitForTimeout(200);
    await clickScreen(page, 104, 298); // OK
    await page.waitForFunction(() => Number(document.body.dataset.overlayRuns || 0) === 1);

    await page.reload();
    const profile = await storedProfile(page);
    assert.ok(profile, 'control.ini is in the browser');
    assert.match(profile, /^speed=77\r?$/m, profile);
    assert.match(profile, /^Quarter=0\r?$/m, profile);
    assert.match(profile, /^Melt=1\r?$/m, 'what was not touched stays as it was');
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  for (const [how, end] of [
    ['a key', (page) => page.keyboard.press('KeyQ')],
    ['a click', (page) => clickScreen(page, 40, 40)],
    [
      'a move of the mouse',
      async (page) => {
        const box = await page.locator('#overlay canvas').boundingBox();
        // The first position the saver sees is where the pointer rests; a
        // nudge of two pixels from there does not end it.
        await page.mouse.move(box.x + 100, box.y + 100);
        await page.waitForTimeout(300);
        await page.mouse.move(box.x + 102, box.y + 100);
        await page.waitForTimeout(500);
        assert.equal(
          await page.evaluate(() => window.w16run.done === true),
          false,
          'a two-pixel nudge keeps it running',
        );
        await page.mouse.move(box.x + 140, box.y + 130, { steps: 5 });
      },
    ],
  ]) {
    it(`a full-screen run without a password ends on ${how}`, async () => {
      const context = await suite.browser.newContext({ viewport: { width: 640, height: 480 } });
      const page = await watchedPage(context);
      await page.goto(suite.server.url);
      await page.locator('.saver[data-saver=lumiweave] [data-action=fullscreen]').click();
      await overlayRunning(page);
      await end(page);
      await page.waitForFunction(() => Number(document.body.dataset.overlayRuns || 0) === 1, null, {
        timeout: 10000,
      });
      assert.equal(await page.evaluate(() => window.w16run.status), 0);
      assert.deepEqual(page.problems, []);
      await context.close();
    });
  }

  it('a full-screen run with a password refuses a wrong one and ends on the right one', async () => {
    const profile = passwordProfile();
    const context = await suite.browser.newContext({ viewport: { width: 800, height: 600 } });
    const page = await watchedPage(context);
    await page.goto(suite.server.url);
    await storedProfile(page, profile);
    await page.locator('.saver[data-saver=dripfall] [data-action=fullscreen]').click();
    await overlayRunning(page);
    assert.ok(
      await page.evaluate(() => document.fullscreenElement !== null),
      'the page went full screen',
    );

    await page.keyboard.press('KeyA'); // wakes the saver: it asks for the password
    await page.waitForTimeout(500);
    await page.keyboard.type('wrong');
    await page.keyboard.press('Enter');
    await page.waitForTimeout(500);
    await page.keyboard.press('Enter'); // past the notice that it was wrong
    await page.waitForTimeout(1000);
    assert.equal(
      await page.evaluate(() => window.w16run.done === true),
      false,
      'a wrong password keeps it running',
    );
    assert.equal(await overlayRuns(page), 0);

    await page.keyboard.press('KeyA');
    await page.waitForTimeout(500);
    await page.keyboard.type('Secret9');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => Number(document.body.dataset.overlayRuns || 0) === 1, null, {
      timeout: 10000,
    });
    assert.equal(await page.evaluate(() => window.w16run.status), 0);
    assert.equal(
      await page.evaluate(() => document.fullscreenElement),
      null,
      'full screen ends with the saver',
    );
    assert.deepEqual(page.problems, []);
    await context.close();
  });
});
