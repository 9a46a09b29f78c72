// Full screen in the page, in a browser with a window on an X server of its
// own, with Esc pressed through that server as a person presses it: Esc
// reaches the saver as it does natively where the page can take it from the
// browser (Keyboard Lock); where the browser leaves full screen instead (a
// browser without Keyboard Lock, or Esc held down), a saver with a password
// goes on over the page and ends only on the right password.
import assert from 'node:assert/strict';
import { before, describe, it } from 'node:test';
import {
  overlayEnded,
  overlayRunning,
  overlayRuns,
  passwordProfile,
  storedProfile,
  xKeys,
  xQuery,
} from './page-helpers.mjs';
import { browserAndServer, watchedPage } from './support.mjs';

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
    for (let i = 0; i < d.length; i += 4)
      if (d[i] === 192 && d[i + 1] === 192 && d[i + 2] === 192) ++grey;
    return grey / (d.length / 4) > 0.3;
  });
}

const running = (page) => page.evaluate(() => window.w16run.done !== true);
const fullScreen = (page) => page.evaluate(() => document.fullscreenElement !== null);

describe('full screen', () => {
  const suite = browserAndServer({ window: true });
  let profile;
  before(() => {
    profile = passwordProfile();
  });

  // Dripfall in full screen, with or without the password set, in a browser
  // with or without Keyboard Lock.
  async function fullScreenRun({ password, keyboardLock }) {
    // The window's own size, not an emulated viewport inside it, which full
    // screen would never fill. Driven through playwright, the page's own
    // full screen fills the browser's window but leaves the window as it
    // is, where a person's browser makes it full screen too; the window is
    // put in full screen first, as F11 does, so that the page's is the
    // whole X screen.
    const context = await suite.browser.newContext({ viewport: null });
    const page = await watchedPage(context);
    const cdp = await context.newCDPSession(page);
    const { windowId } = await cdp.send('Browser.getWindowForTarget');
    await cdp.send('Browser.setWindowBounds', { windowId, bounds: { windowState: 'fullscreen' } });
    await page.waitForFunction(() => innerWidth === screen.width && innerHeight === screen.height);
    if (!keyboardLock)
      await page.addInitScript(() => {
        delete Navigator.prototype.keyboard;
      });
    await page.goto(suite.server.url);
    if (password) await storedProfile(page, profile);
    await page.locator('.saver[data-saver=dripfall] [data-action=fullscreen]').click();
    await overlayRunning(page);
    assert.ok(await fullScreen(page), 'the page went full screen');
    return page;
  }

  // With the prompt up, a wrong password is refused and the right one ends the run.
  async function onlyTheRightPassword(page) {
    await page.keyboard.type('wrong');
    await page.keyboard.press('Enter');
    await page.waitForTimeout(500);
    await page.keyboard.press('Enter'); // past the notice that it was wrong
    await page.waitForTimeout(500);
    assert.ok(await running(page), 'a wrong password keeps it running');
    assert.equal(await overlayRuns(page), 0);
    await page.keyboard.press('KeyA'); // wakes it again
    await page.waitForTimeout(500);
    await page.keyboard.type('Secret9');
    await page.keyboard.press('Enter');
    await overlayEnded(page, 1);
    assert.equal(await page.evaluate(() => window.w16run.status), 0);
    assert.equal(await page.locator('#overlay').isVisible(), false);
  }

  it('with a password, Esc opens the prompt and Esc at the prompt goes back to the saver', async () => {
    const page = await fullScreenRun({ password: true, keyboardLock: true });
    assert.equal(await promptShown(page), false);
    xKeys(suite.x.display, 'key', 'Escape');
    await page.waitForTimeout(500);
    assert.ok(await promptShown(page), 'Esc wakes the saver, which asks for the password');
    assert.ok(await fullScreen(page), 'the browser stays in full screen');
    xKeys(suite.x.display, 'key', 'Escape');
    await page.waitForTimeout(500);
    assert.equal(await promptShown(page), false, 'Esc at the prompt cancels it');
    assert.ok(await running(page), 'the saver goes on');
    assert.ok(await fullScreen(page), 'still in full screen');
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it('with a password, Esc in a browser without Keyboard Lock leaves full screen but not the saver', async () => {
    const page = await fullScreenRun({ password: true, keyboardLock: false });
    xKeys(suite.x.display, 'key', 'Escape');
    await page.waitForTimeout(500);
    assert.equal(await fullScreen(page), false, 'the browser took Esc and left full screen');
    assert.ok(await running(page), 'the saver goes on');
    assert.equal(await page.locator('#overlay').isVisible(), true, 'over the page');
    assert.ok(await promptShown(page), 'and asks for the password at once');

    await page.setViewportSize({ width: 640, height: 400 });
    await page.waitForTimeout(200);
    const box = await page.locator('#overlay canvas').boundingBox();
    assert.ok(
      box.x >= 0 && box.y >= 0 && box.x + box.width <= 640.5 && box.y + box.height <= 400.5,
      `a smaller page shows the whole screen: ${JSON.stringify(box)}`,
    );
    assert.ok(Math.abs(box.width / box.height - 1024 / 768) < 0.01, 'in its own shape');
    assert.equal(
      await page.locator('#overlay canvas').evaluate((c) => getComputedStyle(c).imageRendering),
      'auto',
      "shrunk with the smoothing filter, so that the prompt's text loses no rows",
    );

    await onlyTheRightPassword(page);
    await page.setViewportSize({ width: 1024, height: 768 });
    await page.locator('.saver[data-saver=dripfall] [data-action=fullscreen]').click();
    await overlayRunning(page);
    const again = await page.locator('#overlay canvas').boundingBox();
    assert.deepEqual(
      [again.width, again.height],
      [1024, 768],
      'the next run fills the screen again',
    );
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it('with a password, Esc held down until the browser leaves full screen does not end the saver', async () => {
    const page = await fullScreenRun({ password: true, keyboardLock: true });
    xKeys(suite.x.display, 'keydown', 'Escape');
    await page.waitForFunction(() => document.fullscreenElement === null, null, { timeout: 10000 });
    xKeys(suite.x.display, 'keyup', 'Escape');
    await page.waitForTimeout(500);
    assert.ok(await running(page), 'the saver goes on over the page');
    // Each repeat of the held key woke the saver or cancelled its prompt,
    // as natively; whichever came last, it still asks for the password.
    if (!(await promptShown(page))) await page.keyboard.press('KeyA');
    await page.waitForTimeout(500);
    assert.ok(await promptShown(page));
    await onlyTheRightPassword(page);
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it('full screen fills the whole X screen', async () => {
    const page = await fullScreenRun({ password: false, keyboardLock: true });
    const shown = await page.evaluate(() => {
      const c = document.querySelector('#overlay canvas');
      const r = c.getBoundingClientRect();
      return {
        viewport: [innerWidth, innerHeight],
        screen: [c.width, c.height],
        canvas: [r.x, r.y, r.width, r.height],
      };
    });
    assert.deepEqual(shown, {
      viewport: [1024, 768],
      screen: [1024, 768],
      canvas: [0, 0, 1024, 768],
    });
    // The X server's own word on the browser's window.
    const geometry = xQuery(
      suite.x.display,
      'search',
      '--onlyvisible',
      '--class',
      'chromium',
      'getwindowgeometry',
      '%@',
    );
    assert.match(geometry, /Position: 0,0 .*\n\s*Geometry: 1024x768/, geometry);
    xKeys(suite.x.display, 'key', 'Escape');
    await overlayEnded(page, 1);
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  for (const keyboardLock of [true, false]) {
    it(`without a password, Esc ends the saver (${keyboardLock ? 'with' : 'without'} Keyboard Lock)`, async () => {
      const page = await fullScreenRun({ password: false, keyboardLock });
      xKeys(suite.x.display, 'key', 'Escape');
      await overlayEnded(page, 1);
      assert.equal(await page.evaluate(() => window.w16run.status), 0);
      assert.equal(await fullScreen(page), false);
      assert.deepEqual(page.problems, []);
      await page.context().close();
    });
  }
});
