// A link that shares a saver with its settings: the gallery keeps the saver
// last used and its settings in the address, and a page opened on such an
// address is the gallery with that saver chosen, running with those
// settings, its configure dialog opening on them. A run with the platform's
// W16_* settings in the address shows its screen once, in the middle.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { SETTINGS, linkedSettings, storedSettings, withSettings } from '../js/shared-settings.js';
import { overlayEnded, overlayRunning, storedProfile } from './page-helpers.mjs';
import { browserAndServer, pageRun, watchedPage } from './support.mjs';

const text = (bytes) => Buffer.from(bytes).toString('latin1');
const bytes = (s) => Uint8Array.from(Buffer.from(s, 'latin1'));

describe("control.ini with a link's settings put in", { timeout: 10000 }, () => {
  const CASES = [
    {
      name: 'an empty file gains the section',
      before: '',
      values: { speed: 20 },
      after: '[ScreenSaver.Lumiweave]\r\nSpeed=20\r\n',
    },
    {
      name: 'a key is replaced where it stands, whatever its case; other sections stay',
      before:
        '[ScreenSaver]\r\nPassword=X\r\n[screensaver.lumiweave]\r\nspeed = 7\r\nPWProtected=1\r\n[Other]\r\nSpeed=1\r\n',
      values: { speed: 20, 'ribbon-width': 5 },
      after:
        '[ScreenSaver]\r\nPassword=X\r\n[screensaver.lumiweave]\r\nSpeed=20\r\nPWProtected=1\r\nRibbonWidth=5\r\n[Other]\r\nSpeed=1\r\n',
    },
    {
      name: 'a key missing from the section is added at its end, before blank lines',
      before: '[ScreenSaver.Lumiweave]\r\nSpeed=9\r\n\r\n[ScreenSaver]\r\nPassword=X\r\n',
      values: { 'ribbon-width': 0 },
      after:
        '[ScreenSaver.Lumiweave]\r\nSpeed=9\r\nRibbonWidth=0\r\n\r\n[ScreenSaver]\r\nPassword=X\r\n',
    },
    {
      name: 'a file without the section gets it after the rest',
      before: '[ScreenSaver]\r\nPassword=X\r\n',
      values: { speed: 3 },
      after: '[ScreenSaver]\r\nPassword=X\r\n\r\n[ScreenSaver.Lumiweave]\r\nSpeed=3\r\n',
    },
  ];
  for (const c of CASES) {
    it(c.name, () => {
      assert.equal(
        text(withSettings('lumiweave', c.before ? bytes(c.before) : null, c.values)),
        c.after,
      );
    });
  }

  it('a saver the table does not list yet shares itself alone, without failing', () => {
    const link = linkedSettings(new URLSearchParams('saver=newer&speed=3'), ['dripfall', 'newer']);
    assert.equal(link.saver, 'newer');
    assert.deepEqual(link.values, {});
    assert.match(link.problems.join(' '), /'speed' is no setting of newer/);
    const stored = bytes('[ScreenSaver.Newer]\r\nSpeed=3\r\n');
    assert.deepEqual(storedSettings('newer', stored), {});
    assert.equal(withSettings('newer', stored, {}), stored);
    const unknown = linkedSettings(new URLSearchParams('saver=newer'), ['dripfall']);
    assert.equal(unknown.saver, null, 'a saver the page lacks is still refused');
  });

  it('reads back as the platform reads numbers, with defaults for what is missing', () => {
    const stored = bytes(
      '[ScreenSaver.Dripfall]\r\nspeed= 12abc\r\nMelt=7\r\nQuarter=0\r\nBlockWidth=-1\r\n',
    );
    assert.deepEqual(storedSettings('dripfall', stored), {
      speed: 12,
      'block-width': 65535,
      'block-height': 50,
      wobble: 1,
      melt: 1,
      quarter: 0,
      'vertical-split': 1,
      'horizontal-split': 1,
    });
    // A speed above what Dripfall's field takes cannot go into a link: its option would refuse it.
    assert.equal(
      'speed' in storedSettings('dripfall', bytes('[ScreenSaver.Dripfall]\nspeed=10000\n')),
      false,
    );
    assert.deepEqual(
      Object.keys(storedSettings('lumiweave', null)),
      SETTINGS.lumiweave.options.map((s) => s.option),
    );
  });
});

describe('a link that shares a saver with its settings', { timeout: 180000 }, () => {
  const suite = browserAndServer();

  async function open(query, options = {}) {
    const context = await suite.browser.newContext({
      viewport: { width: 1024, height: 768 },
      ...options,
    });
    const page = await watchedPage(context);
    await page.goto(`${suite.server.url}index.html${query}`);
    await page.waitForFunction(
      () => window.w16gallery && window.w16gallery.cards.every((c) => c.preview),
    );
    return page;
  }
  const card = (page, name) => page.locator(`.saver[data-saver=${name}]`);
  const previewArgs = (page, index) =>
    page.evaluate((i) => window.w16gallery.cards[i].preview.options.args, index);

  it('opens the gallery with that saver chosen, running with the settings, and OK keeps them', async () => {
    // Lumiweave draws a frame every `speed` ms: at 65535 it shows only its first frames.
    const page = await open('?saver=lumiweave&speed=65535&ribbon-width=7');
    assert.equal(
      await page.locator('#gallery').isVisible(),
      true,
      'the gallery, not a bare canvas',
    );
    assert.equal(await page.locator('#single').isVisible(), false);
    assert.equal(await card(page, 'lumiweave').getAttribute('aria-current'), 'true');
    assert.equal(await card(page, 'dripfall').getAttribute('aria-current'), null);
    assert.equal(
      await card(page, 'lumiweave').locator('.linked').isVisible(),
      true,
      'the card says whose settings run',
    );
    await page.waitForFunction(() => window.w16gallery.cards[0].preview.presents >= 15, null, {
      timeout: 10000,
    });
    const slow = await page.evaluate(() => window.w16gallery.cards[1].preview.presents);
    assert.ok(
      slow <= 3,
      `Lumiweave runs at the link's speed: ${slow} frames while Dripfall showed 15`,
    );

    await card(page, 'lumiweave').locator('[data-action=configure]').click();
    await overlayRunning(page);
    await page.keyboard.press('Enter'); // OK: stores what the dialog shows
    await overlayEnded(page, 1);
    const profile = await storedProfile(page);
    assert.match(profile, /^Speed=65535\r?$/m, profile);
    assert.match(profile, /^RibbonWidth=7\r?$/m, profile);
    assert.equal(
      await card(page, 'lumiweave').locator('.linked').isVisible(),
      false,
      "the settings are the person's now",
    );
    assert.equal(new URL(page.url()).search, '?saver=lumiweave&speed=65535&ribbon-width=7');
    assert.equal(await page.textContent('#w16-message'), '');
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it('is what Copy link gives, with the settings the person has', async () => {
    const page = await open('', { permissions: ['clipboard-read', 'clipboard-write'] });
    await storedProfile(page, '[ScreenSaver.Dripfall]\r\nspeed=7\r\nMelt=0\r\nPWProtected=1\r\n');
    await card(page, 'dripfall').locator('[data-action=link]').click();
    await page.waitForFunction(() => document.getElementById('w16-message').textContent !== '');
    const link = await page.evaluate(() => navigator.clipboard.readText());
    assert.equal(link, page.url(), 'the address holds the same link');
    assert.equal(
      new URL(link).search,
      '?saver=dripfall&speed=7&block-width=150&block-height=50&wobble=1&melt=0' +
        '&quarter=1&vertical-split=1&horizontal-split=1',
      'and no password protection',
    );
    assert.equal(await card(page, 'dripfall').getAttribute('aria-current'), 'true');
    await page.context().close();

    // Someone else, with settings of their own, opens it.
    const other = await open(new URL(link).search);
    assert.equal(
      await previewArgs(other, 0),
      '/s --speed=7 --block-width=150 --block-height=50 --wobble --no-melt' +
        ' --quarter --vertical-split --horizontal-split',
    );
    assert.equal(await previewArgs(other, 1), '/s', 'the other saver runs with its own settings');
    await other.locator('.saver[data-saver=dripfall] .linked button').click();
    await other.waitForFunction(
      () =>
        window.w16gallery.cards[0].preview &&
        window.w16gallery.cards[0].preview.options.args === '/s',
    );
    assert.equal(
      new URL(other.url()).searchParams.get('melt'),
      '1',
      'their own settings go into the address',
    );
    assert.deepEqual(other.problems, []);
    await other.context().close();
  });

  it('with a setting the saver cannot take, says so and runs with its own', async () => {
    for (const [query, words, args] of [
      [
        '?saver=dripfall&speed=abc&colour=3&melt=0',
        [/speed 'abc' is not a number from 0 to 9999/, /'colour' is no setting of Dripfall/],
        '/s --no-melt',
      ],
      ['?saver=dripfall&speed=10000&melt=2', [/speed '10000'/, /melt '2' is not 0 or 1/], '/s'],
      ['?saver=nosuch', [/'nosuch', which this page does not have/], '/s'],
    ]) {
      const page = await open(query);
      const message = await page.textContent('#w16-message');
      for (const w of words) assert.match(message, w, query);
      assert.equal(await previewArgs(page, 0), args, query);
      assert.equal(await page.locator('#gallery').isVisible(), true, query);
      await page.context().close();
    }
  });

  it('a run with the platform settings in the address shows its screen once, in the middle', async () => {
    const page = await watchedPage(
      await suite.browser.newContext({ viewport: { width: 1024, height: 768 } }),
    );
    const run = await pageRun(
      page,
      suite.server.url,
      'saver=lumiweave&W16_SCREEN=320x240x8&W16_EPOCH=1000&W16_RUN=2s',
    );
    assert.equal(run.status, 124, run.message);
    assert.ok(run.png, 'the snapshot is there for tools');
    assert.equal(
      await page.locator('#w16-snapshot').isVisible(),
      false,
      'but not shown a second time',
    );
    const box = await page.locator('#w16-canvas').boundingBox();
    assert.ok(
      Math.abs(box.x + box.width / 2 - 512) < 1,
      `the screen is in the middle: ${JSON.stringify(box)}`,
    );
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });
});
