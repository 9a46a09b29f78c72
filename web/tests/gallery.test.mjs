// The page as a person first sees it: both savers running in their
// previews, and Dripfall's picture taken from a file (a still of the screen
// is in capture.test.mjs, its refusal in clear-words.test.mjs).
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { browserAndServer, makePng, watchedPage } from './support.mjs';

// How many of the preview's pixels have this colour.
function previewShare(page, index, rgb) {
  return page.evaluate(
    ([index, rgb]) => {
      const c = window.w16gallery.cards[index].canvas;
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      let n = 0;
      for (let i = 0; i < d.length; i += 4)
        if (d[i] === rgb[0] && d[i + 1] === rgb[1] && d[i + 2] === rgb[2]) ++n;
      return n / (d.length / 4);
    },
    [index, rgb],
  );
}

describe('the gallery', () => {
  const suite = browserAndServer();

  it('runs both savers in their previews without an error', async () => {
    const page = await watchedPage(await suite.browser.newContext());
    await page.goto(suite.server.url);
    await page.waitForFunction(
      () =>
        window.w16gallery &&
        window.w16gallery.cards.every((c) => c.preview && c.preview.frames > 2),
    );
    assert.equal(await page.textContent('#w16-message'), '');
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it('Dripfall works on a picture file the person picks', async () => {
    const page = await watchedPage(await suite.browser.newContext());
    await page.goto(suite.server.url);
    await page.waitForFunction(() => window.w16gallery && window.w16gallery.cards[0].preview);
    // Pure red is one of the 256-colour screen's own colours, so it shows exactly.
    const red = makePng(64, 48, () => [255, 0, 0]);
    const chooser = page.waitForEvent('filechooser');
    await page.locator('[data-action=picture]').selectOption('file');
    await (await chooser).setFiles({ name: 'red.png', mimeType: 'image/png', buffer: red });
    await page.waitForFunction(() => {
      const c = window.w16gallery.cards[0];
      return c.picture && c.preview && c.preview.frames > 0;
    });
    assert.ok(
      (await previewShare(page, 0, [255, 0, 0])) > 0.5,
      'the preview shows the red picture',
    );

    const notAPicture = page.waitForEvent('filechooser');
    await page.locator('[data-action=picture]').selectOption('builtin');
    await page.locator('[data-action=picture]').selectOption('file');
    await (
      await notAPicture
    ).setFiles({ name: 'notes.txt', mimeType: 'text/plain', buffer: Buffer.from('not a picture') });
    await page.waitForFunction(() => document.getElementById('w16-message').textContent !== '');
    assert.match(await page.textContent('#w16-message'), /notes\.txt is not a picture/);
    assert.equal(
      await page.locator('[data-action=picture]').inputValue(),
      'builtin',
      'the list shows the picture in use',
    );

    const cancelled = page.waitForEvent('filechooser');
    await page.locator('[data-action=picture]').selectOption('file');
    await (await cancelled).setFiles([]);
    await page.waitForFunction(
      () => document.querySelector('[data-action=picture]').value === 'builtin',
    );
    await page.context().close();
  });
});
