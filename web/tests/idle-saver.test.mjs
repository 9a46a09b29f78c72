// The page as a screen saver's host: off by default; with a delay chosen,
// the chosen saver starts over the page once there has been no input for
// that long, ends on input as ever, and waits its delay again after; input
// meanwhile keeps putting it off.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { overlayEnded } from './page-helpers.mjs';
import { browserAndServer, watchedPage } from './support.mjs';

const overlayShown = (page) => page.locator('#overlay').isVisible();

describe('a screen saver in the page', { timeout: 60000 }, () => {
  const suite = browserAndServer();

  async function open(kept) {
    const page = await watchedPage(
      await suite.browser.newContext({ viewport: { width: 800, height: 600 } }),
    );
    if (kept)
      await page.addInitScript(
        (k) => localStorage.setItem('w16-idle-saver', k),
        JSON.stringify(kept),
      );
    await page.goto(suite.server.url);
    await page.waitForFunction(() => window.w16idle);
    return page;
  }

  it('is off until a delay is chosen, and keeps the choice', async () => {
    const page = await open(null);
    assert.equal(await page.locator('#idle-delay').inputValue(), '0');
    await page.waitForTimeout(2000);
    assert.equal(await overlayShown(page), false);
    assert.equal(await page.evaluate(() => window.w16idle.timer), 0, 'nothing waits to start');
    await page.locator('#idle-saver').selectOption('lumiweave');
    await page.locator('#idle-delay').selectOption('300000');
    await page.reload();
    await page.waitForFunction(() => window.w16idle);
    assert.equal(await page.locator('#idle-delay').inputValue(), '300000');
    assert.equal(await page.locator('#idle-saver').inputValue(), 'lumiweave');
    assert.notEqual(await page.evaluate(() => window.w16idle.timer), 0, 'the delay is counting');
    await page.context().close();
  });

  it('starts the chosen saver after the delay without input, and again after it ends', async () => {
    const page = await open({ delayMs: 1500, saver: 'lumiweave' });
    // Input keeps putting it off.
    for (let i = 0; i < 6; ++i) {
      await page.mouse.move(100 + i * 10, 100);
      await page.waitForTimeout(500);
    }
    assert.equal(await overlayShown(page), false, 'no saver while the person moves the mouse');
    await page.waitForFunction(() => window.w16run && window.w16run.frames > 0, null, {
      timeout: 5000,
    });
    assert.equal(await overlayShown(page), true, 'the saver runs over the page');
    assert.equal(await page.evaluate(() => window.w16run.options.program), 'loomer');
    const box = await page.locator('#overlay canvas').boundingBox();
    assert.deepEqual([box.width, box.height], [800, 600], 'over the whole page');
    await page.waitForTimeout(300);
    await page.keyboard.press('KeyQ');
    await overlayEnded(page, 1);
    assert.equal(await page.evaluate(() => window.w16run.status), 0);
    await page.waitForFunction(
      () => !document.getElementById('overlay').hidden && window.w16run && !window.w16run.done,
      null,
      { timeout: 5000 },
    );
    assert.equal(
      await page.evaluate(() => Number(document.body.dataset.overlayRuns)),
      1,
      'once more after its delay',
    );
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });
});
