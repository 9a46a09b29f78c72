// Dripfall on a still of the screen, granted: the browser is told to pick,
// without asking, the tab whose title is CAPTURED, which shows red on its
// left half and blue on its right. Dripfall's first frames show that, not
// its built-in picture.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { browserAndServer, watchedPage } from './support.mjs';

const CAPTURED = 'w16 capture source';
const SOURCE = `<!doctype html><title>${CAPTURED}</title>
<body style="margin:0;display:flex;height:100vh"><div style="flex:1;background:#f00"></div><div style="flex:1;background:#00f"></div></body>`;

// Shares of a third of the preview, from its left or right edge, that are
// plainly red and plainly blue. A video stream does not keep colours exact.
function previewColours(page, side) {
  return page.evaluate((side) => {
    // Read from a copy: the preview's own canvas is for drawing.
    const c = document.createElement('canvas');
    const preview = window.w16gallery.cards[0].canvas;
    c.width = preview.width;
    c.height = preview.height;
    c.getContext('2d').drawImage(preview, 0, 0);
    const third = Math.floor(c.width / 3);
    const d = c
      .getContext('2d')
      .getImageData(side === 'left' ? 0 : c.width - third, 0, third, c.height).data;
    let red = 0,
      blue = 0;
    for (let i = 0; i < d.length; i += 4) {
      if (d[i] > 180 && d[i + 1] < 90 && d[i + 2] < 90) ++red;
      if (d[i + 2] > 180 && d[i] < 90 && d[i + 1] < 90) ++blue;
    }
    return { red: red / (d.length / 4), blue: blue / (d.length / 4) };
  }, side);
}

describe('a still of the screen', () => {
  const suite = browserAndServer({
    fixtures: { 'source.html': SOURCE },
    switches: [`--auto-select-tab-capture-source-by-title=${CAPTURED}`],
  });

  it('once granted, is the picture Dripfall starts from', async () => {
    const context = await suite.browser.newContext({ viewport: { width: 640, height: 480 } });
    const source = await context.newPage();
    await source.goto(`${suite.server.url}fixtures/source.html`);
    const page = await watchedPage(context);
    await page.goto(suite.server.url);
    await page.waitForFunction(
      () =>
        window.w16gallery &&
        window.w16gallery.cards[0].preview &&
        window.w16gallery.cards[0].preview.frames > 0,
    );
    const builtin = await previewColours(page, 'left');
    assert.ok(
      builtin.red < 0.5,
      `the built-in picture is not the captured one: ${JSON.stringify(builtin)}`,
    );

    await page.locator('[data-action=picture]').selectOption('screen');
    await page.waitForFunction(
      () => {
        const c = window.w16gallery.cards[0];
        return c.picture && c.preview && c.preview.frames > 0;
      },
      null,
      { timeout: 15000 },
    );
    const size = await page.evaluate(async () => {
      const bitmap = await createImageBitmap(
        new Blob([window.w16gallery.cards[0].picture], { type: 'image/png' }),
      );
      return `${bitmap.width}x${bitmap.height}`;
    });
    assert.equal(size, '640x480', 'the still is the captured tab, at its size');
    const left = await previewColours(page, 'left');
    const right = await previewColours(page, 'right');
    assert.ok(
      left.red > 0.9 && right.blue > 0.9,
      `the preview shows the still: ${JSON.stringify({ left, right })}`,
    );
    assert.equal(await page.textContent('#w16-message'), '');
    assert.deepEqual(page.problems, []);
    await context.close();
  });
});
