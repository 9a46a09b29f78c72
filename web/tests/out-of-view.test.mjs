// A preview out of view (below the fold on a phone) runs on but is not
// drawn, as each frame drawn costs the browser a frame of its own; scrolled
// into view, its first frame brings the whole canvas up to the program's
// screen, what changed meanwhile included.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { browserAndServer, watchedPage } from './support.mjs';

describe('a preview out of view', { timeout: 60000 }, () => {
  const suite = browserAndServer();

  it('is not drawn until it is in view, and then shows the screen as it is', async () => {
    const page = await watchedPage(await suite.browser.newContext({ viewport: { width: 390, height: 560 } }));
    await page.goto(suite.server.url);
    await page.waitForFunction(() => window.w16gallery && window.w16gallery.cards[1].preview);
    const counts = () => page.evaluate(() => {
      const run = window.w16gallery.cards[1].preview;
      return { presents: run.presents, frames: run.frames };
    });
    await page.waitForTimeout(500);
    const before = await counts();
    await page.waitForFunction((p) => window.w16gallery.cards[1].preview.presents >= p + 10, before.presents);
    const later = await counts();
    assert.equal(later.frames, before.frames, `Lumiweave, below the fold, ran without being drawn: ${JSON.stringify([before, later])}`);
    const dripfall = await page.evaluate(() => window.w16gallery.cards[0].preview.frames);
    assert.ok(dripfall >= 5, `the preview in view is drawn: ${dripfall}`);

    // The first frame drawn in view: the canvas against the program's image.
    const shown = page.evaluate(() => new Promise((resolve) => {
      const run = window.w16gallery.cards[1].preview;
      const show = run.show.bind(run);
      run.show = () => {
        show();
        if (!run.frames || run.source === undefined) return;
        run.show = show;
        const { ptr, width, height } = run.source;
        const image = run.module.HEAPU8.subarray(ptr, ptr + width * height * 4);
        const drawn = run.canvas.getContext('2d').getImageData(0, 0, width, height).data;
        let differing = 0;
        for (let i = 0; i < drawn.length; i += 4) {
          if (drawn[i] !== image[i] || drawn[i + 1] !== image[i + 1] || drawn[i + 2] !== image[i + 2]) ++differing;
        }
        resolve({ differing, lit: image.some((v, i) => i % 4 !== 3 && v !== 0) });
      };
    }));
    await page.locator('.saver[data-saver=lumiweave] canvas').scrollIntoViewIfNeeded();
    const result = await shown;
    assert.ok(result.lit, 'the screen has trails by now');
    assert.equal(result.differing, 0, 'the canvas shows the whole screen as it is');
    assert.ok((await counts()).frames > later.frames);
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });
});
