// Full screen in the page: Esc reaches the saver as it does natively, and a
// saver with a password set ends only on the right one, even when the
// browser leaves full screen by itself.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { overlayEnded, overlayRunning, overlayRuns, passwordProfile, storedProfile } from './page-helpers.mjs';
import { launch, startServer, tempDir, watchedPage } from './support.mjs';

// Whether the password prompt is up: most of the middle of the screen, where
// the prompt sits, is the grey of a dialog's face.
function promptShown(page) {
  return page.evaluate(async () => {
    await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    const source = document.querySelector('#overlay canvas');
    const copy = document.createElement('canvas');
    copy.width = source.width;
    copy.height = source.height;
    const ctx = copy.getContext('2d');
    ctx.drawImage(source, 0, 0);
    const d = ctx.getImageData(source.width / 2 - 140, source.height / 2 - 80, 280, 160).data;
    let grey = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i] === 192 && d[i + 1] === 192 && d[i + 2] === 192) ++grey;
    return grey / (d.length / 4) > 0.3;
  });
}

const running = (page) => page.evaluate(() => window.w16run.done !== true);
const fullScreen = (page) => page.evaluate(() => document.fullscreenElement !== null);
// What the browser does on a long Esc or F11: it leaves full screen itself.
const browserLeavesFullScreen = (page) => page.evaluate(() => document.exitFullscreen());

describe('full screen', () => {
  let browser, server, profile;
  before(async () => {
    server = await startServer(tempDir('fixtures'));
    browser = await launch();
    profile = passwordProfile();
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  async function fullScreenRun(withPassword) {
    const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
    const page = await watchedPage(context);
    // Headless, the browser never leaves full screen on Esc; what the page
    // asks of Keyboard Lock is recorded to show it asks for Esc.
    await page.addInitScript(() => {
      window.keyboardLocks = [];
      const lock = navigator.keyboard.lock.bind(navigator.keyboard);
      navigator.keyboard.lock = (keys) => {
        window.keyboardLocks.push({ keys, fullScreen: document.fullscreenElement !== null });
        return lock(keys);
      };
    });
    await page.goto(server.url);
    if (withPassword) await storedProfile(page, profile);
    await page.locator('.saver[data-saver=dripfall] [data-action=fullscreen]').click();
    await overlayRunning(page);
    assert.ok(await fullScreen(page), 'the page went full screen');
    return page;
  }

  it('with a password, Esc opens the prompt and Esc at the prompt goes back to the saver', async () => {
    const page = await fullScreenRun(true);
    assert.deepEqual(await page.evaluate(() => window.keyboardLocks), [{ keys: ['Escape'], fullScreen: true }],
                     'the page takes the Esc key from the browser while in full screen');
    assert.equal(await promptShown(page), false);
    await page.keyboard.press('Escape');
    await page.waitForTimeout(500);
    assert.ok(await promptShown(page), 'Esc wakes the saver, which asks for the password');
    await page.keyboard.press('Escape');
    await page.waitForTimeout(500);
    assert.equal(await promptShown(page), false, 'Esc at the prompt cancels it');
    assert.ok(await running(page), 'the saver goes on');
    assert.ok(await fullScreen(page), 'still in full screen');
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it('with a password, leaving full screen asks for it, refuses a wrong one and ends on the right one', async () => {
    const page = await fullScreenRun(true);
    await browserLeavesFullScreen(page);
    await page.waitForTimeout(500);
    assert.ok(await running(page), 'leaving full screen does not end the saver');
    assert.equal(await fullScreen(page), false);
    assert.equal(await page.locator('#overlay').isVisible(), true, 'the saver goes on over the page');
    assert.ok(await promptShown(page), 'and asks for the password at once');
    await page.setViewportSize({ width: 640, height: 400 });
    await page.waitForTimeout(200);
    const box = await page.locator('#overlay canvas').boundingBox();
    assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= 640.5 && box.y + box.height <= 400.5,
              `a smaller page shows the whole screen: ${JSON.stringify(box)}`);
    assert.ok(Math.abs(box.width / box.height - 800 / 600) < 0.01, 'in its own shape');

    await page.keyboard.type('wrong');
    await page.keyboard.press('Enter');
    await page.waitForTimeout(500);
    await page.keyboard.press('Enter');        // past the notice that it was wrong
    await page.waitForTimeout(500);
    assert.ok(await running(page), 'a wrong password keeps it running');
    assert.equal(await overlayRuns(page), 0);

    await page.keyboard.press('KeyA');
    await page.waitForTimeout(500);
    await page.keyboard.type('Secret9');
    await page.keyboard.press('Enter');
    await overlayEnded(page, 1);
    assert.equal(await page.evaluate(() => window.w16run.status), 0);
    assert.equal(await page.locator('#overlay').isVisible(), false);

    await page.setViewportSize({ width: 800, height: 600 });
    await page.locator('.saver[data-saver=dripfall] [data-action=fullscreen]').click();
    await overlayRunning(page);
    const again = await page.locator('#overlay canvas').boundingBox();
    assert.deepEqual([again.width, again.height], [800, 600], 'the next run fills the screen again');
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  for (const [how, leave] of [
    ['Esc', (page) => page.keyboard.press('Escape')],
    ['leaving full screen', browserLeavesFullScreen],
  ]) {
    it(`without a password, ${how} ends the saver`, async () => {
      const page = await fullScreenRun(false);
      await leave(page);
      await overlayEnded(page, 1);
      assert.equal(await page.evaluate(() => window.w16run.status), 0);
      assert.equal(await fullScreen(page), false);
      assert.deepEqual(page.problems, []);
      await page.context().close();
    });
  }
});
