// The address's settings: what the page cannot do is refused before the
// program starts, in words that say why; the program's messages name the
// person's file as the address did; a key given twice is refused whichever
// it is; and a page opened as a file says that it must be served, and how.
import assert from 'node:assert/strict';
import path from 'node:path';
import { describe, it } from 'node:test';
import { browserAndServer, pageRun, site, watchedPage } from './support.mjs';

const CASES = [
  {
    what: 'a screen larger than the page can hold',
    query: 'saver=lumiweave&W16_SCREEN=16000x16000&W16_RUN=1000',
    before: true,
    status: 2,
    says: /^W16_SCREEN: '16000x16000' is larger than the page can show: at most 8192 pixels a side/,
  },
  {
    what: 'a screen too large in all, though each side fits',
    query: 'saver=dripfall&W16_SCREEN=8000x8000x24&W16_RUN=1000',
    before: true,
    status: 2,
    says: /^W16_SCREEN: '8000x8000x24' is larger than the page can show/,
  },
  {
    what: 'a picture that is not one, named as the address names it',
    query: 'saver=dripfall&W16_PICTURE=fixtures/notes.png&W16_RUN=1000',
    status: 2,
    says: /fixtures\/notes\.png/,
    saysNot: /\/w16\//,
  },
  {
    what: 'a recording',
    query: 'saver=dripfall&W16_RECORD=run.gif&W16_RUN=1000',
    before: true,
    status: 2,
    says: /^W16_RECORD: a run from the address cannot write a recording\. Leave W16_RECORD out of the address and use the gallery's Record button/,
  },
  {
    what: 'a setting given twice',
    query: 'saver=lumiweave&W16_RUN=1000&W16_RUN=2000',
    before: true,
    status: 2,
    says: /^W16_RUN is in the address 2 times; give it once$/,
  },
  {
    what: 'the saver given twice',
    query: 'saver=lumiweave&saver=dripfall&W16_RUN=1000',
    before: true,
    status: 2,
    says: /^saver is in the address 2 times; give it once$/,
  },
];

describe('the address', () => {
  const suite = browserAndServer({ fixtures: { 'notes.png': 'these are notes, not a picture' } });

  for (const c of CASES) {
    it(`refuses ${c.what}, saying why`, async () => {
      const page = await watchedPage(await suite.browser.newContext());
      const run = await pageRun(page, suite.server.url, c.query);
      assert.equal(run.status, c.status, run.message);
      assert.match(run.message, c.says);
      if (c.saysNot) assert.doesNotMatch(run.message, c.saysNot);
      if (c.before)
        assert.equal(
          await page.evaluate(() => window.w16run),
          undefined,
          'refused before the program starts',
        );
      await page.context().close();
    });
  }

  it('opened as a file, the page says that it must be served, and how', async () => {
    const page = await (await suite.browser.newContext()).newPage();
    await page.goto(`file://${path.join(site, 'index.html')}`);
    assert.match(
      await page.textContent('#w16-message'),
      /must be served by a web server.*\.\/web\/serve\.sh/s,
    );
    assert.ok(await page.locator('#w16-message').isVisible());
    await page.context().close();
  });
});
