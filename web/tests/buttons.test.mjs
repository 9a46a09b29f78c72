// The gallery's controls are big enough to hit (24 CSS px each way at the
// least) on a phone and on a desktop, and the page describes itself to
// search engines and link previews.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { browserAndServer, watchedPage } from './support.mjs';

describe('the gallery for a person and a search engine', { timeout: 60000 }, () => {
  const suite = browserAndServer();

  for (const viewport of [
    { width: 390, height: 844 },
    { width: 1280, height: 800 },
  ]) {
    it(`every button and list is at least 24 px each way at ${viewport.width}x${viewport.height}`, async () => {
      const page = await watchedPage(await suite.browser.newContext({ viewport }));
      // With a link's settings, so that its note's button shows too.
      await page.goto(`${suite.server.url}?saver=lumiweave&speed=40`);
      await page.waitForFunction(() => window.w16gallery);
      const sizes = await page.$$eval('#gallery button, #gallery select', (all) =>
        all
          .filter((e) => e.getClientRects().length)
          .map((e) => ({
            what: e.textContent.trim().slice(0, 20),
            ...e.getBoundingClientRect().toJSON(),
          })),
      );
      assert.ok(sizes.length >= 7, `the controls are there: ${sizes.length}`);
      const small = sizes.filter((s) => s.height < 24 || s.width < 24);
      assert.deepEqual(small, [], 'too small to hit');
      assert.deepEqual(page.problems, []);
      await page.context().close();
    });
  }

  it('has a description', async () => {
    const page = await suite.browser.newPage();
    await page.goto(suite.server.url);
    const description = await page.getAttribute('meta[name=description]', 'content');
    assert.match(description || '', /Dripfall.*Lumiweave.*browser/s);
    await page.close();
  });
});
