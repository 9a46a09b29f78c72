// Full screen on the screen the person chooses, where the browser lists its
// screens (the Window Management API; here a headless browser given two),
// and a short hint of how to end the saver as full screen begins. Without
// the API the choice is not offered. A headless browser takes no window
// into full screen, let alone onto another screen: what is checked is that
// the page asks the browser for the screen chosen.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { overlayEnded, overlayRunning } from './page-helpers.mjs';
import { browserAndServer, watchedPage } from './support.mjs';

const SCREENS = '{0,0 1024x768}{1024,0 800x600}';

describe('full screen on a chosen screen', { timeout: 60000 }, () => {
  const suite = browserAndServer({ switches: [`--screen-info=${SCREENS}`] });

  // A page whose origin may list the screens, as once the person has allowed it.
  async function allowedPage() {
    const context = await suite.browser.newContext();
    const page = await watchedPage(context);
    await page.goto(suite.server.url);
    const cdp = await suite.browser.newBrowserCDPSession();
    const { targetInfos } = await cdp.send('Target.getTargets');
    const target = targetInfos.find(
      (t) => t.type === 'page' && t.url.startsWith(suite.server.url) && t.attached,
    );
    await cdp.send('Browser.grantPermissions', {
      permissions: ['windowManagement'],
      origin: new URL(suite.server.url).origin,
      browserContextId: target.browserContextId,
    });
    await page.waitForFunction(() => window.w16gallery);
    // Notes the screen each request for full screen names.
    await page.evaluate(() => {
      const request = Element.prototype.requestFullscreen;
      window.askedFor = [];
      Element.prototype.requestFullscreen = function (options) {
        const s = options && options.screen;
        window.askedFor.push(s ? { left: s.left, width: s.width, height: s.height } : null);
        return request.call(this, options);
      };
    });
    return page;
  }

  it('lists the screens once asked, and goes full screen on the one chosen, with a hint of how to end', async () => {
    const page = await allowedPage();
    const choice = page.locator('#screen-choice');
    assert.equal(await page.locator('.screens').isVisible(), true);
    assert.deepEqual(
      await choice.locator('option').allTextContents(),
      ['the screen this window is on'],
      'nothing asked before',
    );
    await choice.focus();
    await page.waitForFunction(() => document.getElementById('screen-choice').length === 3);
    const names = await choice.locator('option').allTextContents();
    assert.match(names[2], /800 x 600/, names.join(' | '));
    await choice.selectOption('1');

    await page.locator('.saver[data-saver=lumiweave] [data-action=fullscreen]').click();
    await overlayRunning(page);
    assert.ok(await page.evaluate(() => document.fullscreenElement !== null), 'full screen');
    assert.deepEqual(
      await page.evaluate(() => window.askedFor),
      [{ left: 1024, width: 800, height: 600 }],
      'on the second screen',
    );
    const hint = page.locator('#overlay .exit-hint');
    assert.equal(await hint.isVisible(), true);
    assert.match(await hint.textContent(), /key.*click.*mouse.*ends/);
    await page.waitForFunction(
      () => document.querySelector('#overlay .exit-hint').classList.contains('gone'),
      null,
      { timeout: 5000 },
    );
    await page.keyboard.press('KeyQ');
    await overlayEnded(page, 1);
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it('is not offered where the browser does not list its screens', async () => {
    const context = await suite.browser.newContext();
    const page = await watchedPage(context);
    await page.addInitScript(() => {
      delete Window.prototype.getScreenDetails;
      delete window.getScreenDetails;
    });
    await page.goto(suite.server.url);
    await page.waitForFunction(() => window.w16gallery);
    assert.equal(await page.locator('.screens').isVisible(), false);
    await context.close();
  });
});
