// The emulated screen fits the page: a dialog is wholly in view in a narrow
// window and on a phone, at about the page's own text size; it fits again
// when the window is resized or the phone rotated, and grows with the
// display's pixels (zoom) by whole device pixels; a preview fills its box
// at any device pixel ratio; shrunk, it is smoothed, not decimated.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { overlayRunning } from './page-helpers.mjs';
import { browserAndServer, watchedPage } from './support.mjs';

const PHONE = {
  viewport: { width: 390, height: 844 },
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
};

// The canvas's place and size in CSS pixels, its screen's size, the
// viewport, and how it is drawn.
function shown(page, selector) {
  return page.evaluate(async (selector) => {
    await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    const c = document.querySelector(selector);
    const r = c.getBoundingClientRect();
    return {
      x: r.x,
      y: r.y,
      width: r.width,
      height: r.height,
      screen: [c.width, c.height],
      viewport: [innerWidth, innerHeight],
      rendering: getComputedStyle(c).imageRendering,
      ratio: devicePixelRatio,
    };
  }, selector);
}

function inView(s) {
  assert.ok(
    s.x >= -0.5 &&
      s.y >= -0.5 &&
      s.x + s.width <= s.viewport[0] + 0.5 &&
      s.y + s.height <= s.viewport[1] + 0.5,
    `wholly in view: ${JSON.stringify(s)}`,
  );
  assert.ok(
    Math.abs(s.width / s.height - s.screen[0] / s.screen[1]) < 0.02,
    `in its own shape: ${JSON.stringify(s)}`,
  );
}

// Each screen pixel a whole number of device pixels.
function whole(s) {
  const scale = (s.width * s.ratio) / s.screen[0];
  assert.ok(
    Math.abs(scale - Math.round(scale)) < 1e-3 && Math.round(scale) >= 1,
    `whole device pixels: ${JSON.stringify(s)}`,
  );
  return Math.round(scale);
}

async function openSettings(page, saver = 'dripfall') {
  await page.goto(page.base);
  await page.locator(`.saver[data-saver=${saver}] [data-action=configure]`).click();
  await overlayRunning(page);
  return shown(page, '#overlay canvas');
}

describe('the screen fits the page', () => {
  const suite = browserAndServer();
  const open = async (options) => {
    const page = await watchedPage(await suite.browser.newContext(options));
    page.base = suite.server.url;
    return page;
  };
  const done = async (page) => {
    assert.deepEqual(page.problems, []);
    await page.context().close();
  };

  it('a dialog in a window 320 pixels wide is wholly in view, smoothed', async () => {
    const page = await open({ viewport: { width: 320, height: 568 } });
    const s = await openSettings(page);
    inView(s);
    assert.equal(s.rendering, 'auto', 'shrunk with the smoothing filter');
    await done(page);
  });

  it("on a phone the dialog is drawn about the page's own size, in view", async () => {
    const page = await open(PHONE);
    const s = await openSettings(page);
    inView(s);
    assert.ok(s.width >= 0.9 * 390, `fills the phone's width: ${JSON.stringify(s)}`);
    assert.ok(
      s.width / s.screen[0] >= 0.85,
      `a screen pixel is close to a CSS pixel: ${JSON.stringify(s)}`,
    );
    await done(page);
  });

  it('a dialog fits again when the window is resized, and grows back by whole pixels', async () => {
    const page = await open({ viewport: { width: 1024, height: 768 } });
    const before = await openSettings(page);
    assert.equal(whole(before), 1);
    await page.setViewportSize({ width: 480, height: 360 });
    inView(await shown(page, '#overlay canvas'));
    await page.setViewportSize({ width: 1024, height: 768 });
    const again = await shown(page, '#overlay canvas');
    assert.deepEqual([again.width, again.height], [before.width, before.height]);
    await done(page);
  });

  it('at 200 % zoom (two device pixels to a CSS pixel) a dialog is drawn twice as large', async () => {
    const page = await open({ viewport: { width: 640, height: 400 }, deviceScaleFactor: 2 });
    const s = await openSettings(page);
    inView(s);
    assert.equal(whole(s), 2, JSON.stringify(s));
    await done(page);
  });

  it('a phone rotated with a saver running over the page shows all of its screen', async () => {
    const page = await open(PHONE);
    await page.goto(page.base);
    // Over the page, not full screen: a headless browser's full screen is its viewport anyway.
    await page.evaluate(() => {
      Element.prototype.requestFullscreen = () => Promise.reject(new TypeError('no'));
    });
    await page.locator('.saver[data-saver=lumiweave] [data-action=fullscreen]').click();
    await overlayRunning(page);
    inView(await shown(page, '#overlay canvas'));
    await page.setViewportSize({ width: 844, height: 390 });
    inView(await shown(page, '#overlay canvas'));
    await done(page);
  });

  for (const ratio of [1.25, 1.5, 2]) {
    it(`a preview fills its box at a device pixel ratio of ${ratio}`, async () => {
      const page = await open({ viewport: { width: 1024, height: 768 }, deviceScaleFactor: ratio });
      await page.goto(page.base);
      await page.waitForFunction(
        () =>
          window.w16gallery &&
          window.w16gallery.cards.every((c) => c.preview && c.preview.frames > 0),
      );
      for (const saver of ['dripfall', 'lumiweave']) {
        const s = await shown(page, `.saver[data-saver=${saver}] .preview canvas`);
        const box = await page.locator(`.saver[data-saver=${saver}] .preview`).boundingBox();
        assert.deepEqual(
          [s.x, s.y, s.width, s.height].map(Math.round),
          [box.x, box.y, box.width, box.height].map(Math.round),
          `${saver}: ${JSON.stringify(s)}`,
        );
      }
      await done(page);
    });
  }
});
