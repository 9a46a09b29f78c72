// What the gallery's previews cost the browser, which pays much the same
// for each of its frames whatever a canvas shows: a preview out of view
// (below the fold on a phone) runs on but is not drawn, and scrolled into
// view its first frame brings the whole canvas up to the program's screen;
// the two previews' frames go to the screen together in one of the
// browser's frames where they can, and none is lost.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { browserAndServer, watchedPage } from './support.mjs';

describe("the previews' frames", { timeout: 60000 }, () => {
  const suite = browserAndServer();

  it('is not drawn until it is in view, and then shows the screen as it is', async () => {
    const page = await watchedPage(
      await suite.browser.newContext({ viewport: { width: 390, height: 560 } }),
    );
    await page.goto(suite.server.url);
    await page.waitForFunction(() => window.w16gallery && window.w16gallery.cards[1].preview);
    const counts = () =>
      page.evaluate(() => {
        const run = window.w16gallery.cards[1].preview;
        return { presents: run.presents, frames: run.frames };
      });
    await page.waitForTimeout(500);
    const before = await counts();
    await page.waitForFunction(
      (p) => window.w16gallery.cards[1].preview.presents >= p + 50,
      before.presents,
      { timeout: 10000 },
    );
    const later = await counts();
    assert.equal(
      later.frames,
      before.frames,
      `Lumiweave, below the fold, ran without being drawn: ${JSON.stringify([before, later])}`,
    );
    const dripfall = await page.evaluate(() => window.w16gallery.cards[0].preview.frames);
    assert.ok(dripfall >= 5, `the preview in view is drawn: ${dripfall}`);

    // How many pixels of the canvas are not the program's image.
    await page.evaluate(() => {
      window.stale = () => {
        const run = window.w16gallery.cards[1].preview;
        const { ptr, width, height } = run.source;
        const image = run.module.HEAPU8.subarray(ptr, ptr + width * height * 4);
        // Read from a copy: reading the preview's own canvas again and again makes the browser warn.
        const copy = document.createElement('canvas');
        copy.width = width;
        copy.height = height;
        copy.getContext('2d').drawImage(run.canvas, 0, 0);
        const drawn = copy.getContext('2d').getImageData(0, 0, width, height).data;
        let differing = 0;
        for (let i = 0; i < drawn.length; i += 4) {
          if (
            drawn[i] !== image[i] ||
            drawn[i + 1] !== image[i + 1] ||
            drawn[i + 2] !== image[i + 2]
          )
            ++differing;
        }
        return differing;
      };
    });
    const stale = () => page.evaluate(() => window.stale());
    await page.waitForFunction(() => window.w16gallery.cards[1].preview.source);
    // Lumiweave's trails are dark now and then: wait for a moment they show.
    for (let i = 0; i < 50 && (await stale()) === 0; ++i) await page.waitForTimeout(100);
    assert.ok(
      (await stale()) > 0,
      `out of view, the canvas was left behind: ${JSON.stringify(
        await page.evaluate(() => {
          const run = window.w16gallery.cards[1].preview;
          const { ptr, width, height } = run.source;
          const lit = run.module.HEAPU8.subarray(ptr, ptr + width * height * 4).filter(
            (v, i) => i % 4 !== 3 && v,
          ).length;
          return {
            frames: run.frames,
            presents: run.presents,
            inView: run.inView,
            lit,
            canvas: [run.canvas.width, run.canvas.height],
          };
        }),
      )}`,
    );

    // The first frame drawn in view must bring the whole canvas up to the image.
    const shown = page.evaluate(
      () =>
        new Promise((resolve) => {
          const run = window.w16gallery.cards[1].preview;
          const show = run.show.bind(run);
          run.show = () => {
            const before = run.frames;
            show();
            if (run.frames === before) return;
            run.show = show;
            resolve(window.stale());
          };
        }),
    );
    await page.locator('.saver[data-saver=lumiweave] canvas').scrollIntoViewIfNeeded();
    assert.equal(await shown, 0, 'the canvas shows the whole screen as it is');
    assert.ok((await counts()).frames > later.frames);
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it("share the browser's frames where they can, and none is lost", async () => {
    const page = await watchedPage(
      await suite.browser.newContext({ viewport: { width: 1280, height: 800 } }),
    );
    await page.goto(suite.server.url);
    await page.waitForFunction(
      () =>
        window.w16gallery &&
        window.w16gallery.cards.every((c) => c.preview && c.preview.frames > 3),
    );
    // Each show notes the browser's frame it is drawn in.
    const counts = await page.evaluate(async () => {
      const runs = window.w16gallery.cards.map((c) => c.preview);
      const frames = new Set();
      const start = runs.map((r) => [r.presents, r.frames]);
      let shows = 0;
      for (const run of runs) {
        const show = run.show.bind(run);
        run.show = () => {
          const before = run.frames;
          show();
          if (run.frames > before) {
            ++shows;
            frames.add(document.timeline.currentTime);
          }
        };
      }
      await new Promise((r) => setTimeout(r, 3000));
      return {
        shows,
        browserFrames: frames.size,
        runs: runs.map((r, i) => ({
          presents: r.presents - start[i][0],
          frames: r.frames - start[i][1],
        })),
      };
    });
    const [dripfall, lumiweave] = counts.runs;
    assert.ok(
      dripfall.frames >= 20 && lumiweave.frames >= 40,
      `both previews ran: ${JSON.stringify(counts)}`,
    );
    for (const r of counts.runs)
      assert.ok(r.frames >= 0.9 * r.presents, `no frame lost: ${JSON.stringify(counts)}`);
    // Dripfall draws every 100 ms, Lumiweave every 50: most of Dripfall's frames go with one of Lumiweave's.
    assert.ok(
      counts.browserFrames <= counts.shows - 0.6 * dripfall.frames,
      `frames shared: ${JSON.stringify(counts)}`,
    );
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });
});
