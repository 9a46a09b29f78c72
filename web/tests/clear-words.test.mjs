// Where the browser cannot do something the page needs, the page says so in
// plain words and goes on with what it can: previews run on without
// storage, Dripfall keeps its picture without screen capture. Where
// chromium itself can be made to refuse (a preference, a switch), it is;
// the other cases put a stand-in for the browser's answer in place before
// the page loads.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { overlayEnded, overlayRunning } from './page-helpers.mjs';
import { browserAndServer, launch, launchWithPreferences, watchedPage } from './support.mjs';

const previewsRun = (page) =>
  page.waitForFunction(
    () =>
      window.w16gallery && window.w16gallery.cards.every((c) => c.preview && c.preview.frames > 2),
  );

// A configure dialog closed with OK, which writes control.ini.
async function configureAndOk(page) {
  await page.locator('.saver[data-saver=dripfall] [data-action=configure]').click();
  await overlayRunning(page);
  await page.keyboard.press('Enter');
  await overlayEnded(page, 1);
}

// Dripfall's picture, and the list that shows it, stay as they were.
async function keepsItsPicture(page) {
  assert.equal(await page.evaluate(() => window.w16gallery.cards[0].picture), null);
  assert.equal(await page.locator('[data-action=picture]').inputValue(), 'builtin');
}

const CASES = [
  {
    what: 'WebAssembly is missing',
    // A JavaScript engine without its compilers, as in a browser's locked-down mode, has none.
    switches: ['--js-flags=--jitless'],
    says: /^This browser cannot run WebAssembly, which the savers need\.$/,
    then: async (page) => assert.equal(await page.locator('#gallery').isVisible(), false),
  },
  {
    what: 'IndexedDB is missing',
    browser: () => {
      delete window.indexedDB;
    },
    says: /^Settings cannot be kept: this browser has no IndexedDB\.$/,
    then: previewsRun,
  },
  {
    what: 'storage is refused at once',
    browser: () => {
      IDBFactory.prototype.open = () => {
        throw new DOMException(
          'The user denied permission to access the database.',
          'SecurityError',
        );
      };
    },
    says: /^Settings cannot be kept: the browser refused storage \(SecurityError\)\.$/,
    then: previewsRun,
  },
  {
    what: 'the person has the browser keep no site data',
    preferences: { profile: { default_content_setting_values: { cookies: 2 } } },
    says: /^Settings cannot be kept: the browser refused storage \(UnknownError\)\.$/,
    then: previewsRun,
  },
  {
    what: 'a write of the settings is refused',
    browser: () => {
      IDBObjectStore.prototype.put = function () {
        this.transaction.abort();
      };
    },
    act: configureAndOk,
    says: /^Settings cannot be kept: the browser refused to store the settings\.$/,
    then: previewsRun,
  },
  {
    what: 'a write of the settings throws',
    browser: () => {
      IDBObjectStore.prototype.put = () => {
        throw new DOMException('The disk is full.', 'QuotaExceededError');
      };
    },
    act: configureAndOk,
    says: /^Settings cannot be kept: the browser refused to store the settings\.$/,
    then: previewsRun,
  },
  {
    what: 'screen capture is not allowed',
    // The browser's picker, told to answer no as a person would.
    switches: ['--use-fake-ui-for-media-stream=deny'],
    act: (page) => page.locator('[data-action=picture]').selectOption('screen'),
    says: /^Screen capture was not allowed, so Dripfall keeps its picture\.$/,
    then: keepsItsPicture,
  },
  {
    what: 'the browser cannot capture the screen',
    browser: () => {
      delete MediaDevices.prototype.getDisplayMedia;
    },
    act: (page) => page.locator('[data-action=picture]').selectOption('screen'),
    says: /^This browser cannot take a still of the screen\.$/,
    then: keepsItsPicture,
  },
  {
    what: 'full screen is refused',
    browser: () => {
      Element.prototype.requestFullscreen = () =>
        Promise.reject(new TypeError('Permissions check failed'));
    },
    act: (page) => page.locator('.saver[data-saver=lumiweave] [data-action=fullscreen]').click(),
    says: /^Full screen was refused; the saver runs over the page instead\.$/,
    then: async (page) => {
      await overlayRunning(page);
      const words = await page.locator('#w16-message').boundingBox();
      const viewport = page.viewportSize();
      assert.ok(
        words.y >= 0 && words.y + words.height <= viewport.height,
        'the words are in view over the saver',
      );
      await page.keyboard.press('KeyQ');
      await overlayEnded(page, 1);
    },
  },
];

describe('clear words where something is not possible', () => {
  const suite = browserAndServer();

  for (const { what, browser: setUp, preferences, switches, act, says, then } of CASES) {
    it(`when ${what}`, async () => {
      // A case with switches or preferences of its own gets a browser of its own.
      const own = switches ? await launch({ switches }) : null;
      const context = preferences
        ? await launchWithPreferences(preferences)
        : await (own || suite.browser).newContext();
      const page = await watchedPage(context);
      if (setUp) await page.addInitScript(setUp);
      await page.goto(suite.server.url);
      if (act) {
        await page.waitForFunction(() => window.w16gallery && window.w16gallery.cards[0].preview);
        await act(page);
      }
      await page.waitForFunction(() => document.getElementById('w16-message').textContent !== '');
      assert.match(await page.textContent('#w16-message'), says);
      await then(page);
      assert.deepEqual(page.problems, []);
      await context.close();
      await own?.close();
    });
  }
});
