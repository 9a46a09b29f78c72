// On a slow link the page shows how far each saver has loaded, and Full
// screen or Settings pressed before then says why it cannot start yet
// instead of a black screen that takes no input.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { overlayRunning } from './page-helpers.mjs';
import { browserAndServer, watchedPage } from './support.mjs';

describe('loading on a slow link', () => {
  const suite = browserAndServer();

  it('shows progress, and Full screen waits for the program, saying why', async () => {
    const context = await suite.browser.newContext();
    const page = await watchedPage(context);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    // About 4 Mbit/s: the two programs take a few seconds.
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false,
      latency: 150,
      downloadThroughput: 500000,
      uploadThroughput: 500000,
    });
    await page.goto(suite.server.url);
    const note = page.locator('.saver[data-saver=dripfall] .preview .loading');
    await page.waitForFunction(
      () =>
        /^Loading Dripfall… [1-9]\d? %$/.test(
          document.querySelector('.saver[data-saver=dripfall] .preview .loading')?.textContent ||
            '',
        ),
      null,
      { timeout: 20000 },
    );
    assert.equal(
      await page
        .locator('.saver[data-saver=dripfall] [data-action=fullscreen]')
        .getAttribute('aria-disabled'),
      'true',
    );

    // A person can press it; it is only marked as not working yet.
    await page
      .locator('.saver[data-saver=dripfall] [data-action=fullscreen]')
      .click({ force: true });
    assert.match(
      await page.textContent('#w16-message'),
      /^Dripfall is still loading \(\d+ %\); its buttons work as soon as it has loaded\.$/,
    );
    assert.equal(
      await page.evaluate(() => document.fullscreenElement),
      null,
      'no full screen before the program is here',
    );
    assert.equal(await page.locator('#overlay').isVisible(), false);

    await page.waitForFunction(
      () =>
        window.w16gallery &&
        window.w16gallery.cards.every((c) => c.preview && c.preview.frames > 0),
      null,
      { timeout: 60000 },
    );
    assert.equal(await note.isVisible(), false, 'the note goes once the preview runs');
    assert.equal(
      await page
        .locator('.saver[data-saver=dripfall] [data-action=fullscreen]')
        .getAttribute('aria-disabled'),
      'false',
    );
    await page.locator('.saver[data-saver=dripfall] [data-action=fullscreen]').click();
    await overlayRunning(page);
    assert.ok(await page.evaluate(() => document.fullscreenElement !== null));
    assert.deepEqual(page.problems, []);
    await context.close();
  });
});
