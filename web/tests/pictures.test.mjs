// A picture the person picks is decoded and scaled by the browser: a
// phone camera's photo, far larger than the platform's decoder takes, is
// Dripfall's picture at once; and what is said about a picture is in view.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { browserAndServer, watchedPage } from './support.mjs';

// A JPEG of a camera's size, made by the browser: red, with a blue band.
function cameraJpeg(page) {
  return page.evaluate(async () => {
    const canvas = new OffscreenCanvas(5472, 3648);
    const ctx = canvas.getContext('2d');
    ctx.fillStyle = '#ff0000';
    ctx.fillRect(0, 0, 5472, 3648);
    ctx.fillStyle = '#0000ff';
    ctx.fillRect(0, 3000, 5472, 648);
    const blob = await canvas.convertToBlob({ type: 'image/jpeg', quality: 0.9 });
    const bytes = new Uint8Array(await blob.arrayBuffer());
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(text);
  });
}

// The share of Dripfall's preview that is nearly pure red.
function redShare(page) {
  return page.evaluate(async () => {
    await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    const c = window.w16gallery.cards[0].canvas;
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let n = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i] > 200 && d[i + 1] < 60 && d[i + 2] < 60) ++n;
    return n / (d.length / 4);
  });
}

describe('pictures the person picks', () => {
  const suite = browserAndServer();

  it("a phone camera's photo becomes Dripfall's picture, and words about a picture are in view", async () => {
    const page = await watchedPage(
      await suite.browser.newContext({ viewport: { width: 1280, height: 800 } }),
    );
    await page.goto(suite.server.url);
    await page.waitForFunction(
      () =>
        window.w16gallery &&
        window.w16gallery.cards[0].preview &&
        window.w16gallery.cards[0].preview.frames > 0,
    );
    const photo = Buffer.from(await cameraJpeg(page), 'base64');
    const chooser = page.waitForEvent('filechooser');
    await page.locator('[data-action=picture]').selectOption('file');
    await (await chooser).setFiles({ name: 'IMG_0001.JPG', mimeType: 'image/jpeg', buffer: photo });
    await page.waitForFunction(
      () => {
        const c = window.w16gallery.cards[0];
        return (
          (c.picture && c.preview && c.preview.frames > 0) ||
          document.getElementById('w16-message').textContent
        );
      },
      null,
      { timeout: 30000 },
    );
    assert.equal(await page.textContent('#w16-message'), '');
    assert.ok((await redShare(page)) > 0.5, 'the preview shows the photo');
    assert.equal(await page.locator('[data-action=picture]').inputValue(), 'file');
    const size = await page.evaluate(() => {
      const png = window.w16gallery.cards[0].picture;
      const view = new DataView(png.buffer, png.byteOffset);
      return [view.getUint32(16), view.getUint32(20)];
    });
    assert.ok(
      size[0] * size[1] <= 16777216 && Math.abs(size[0] / size[1] - 5472 / 3648) < 0.01,
      `scaled in its shape: ${size}`,
    );

    const notAPicture = page.waitForEvent('filechooser');
    await page.locator('[data-action=picture]').selectOption('file');
    await (
      await notAPicture
    ).setFiles({ name: 'notes.txt', mimeType: 'text/plain', buffer: Buffer.from('not a picture') });
    await page.waitForFunction(() => document.getElementById('w16-message').textContent !== '');
    const words = await page.locator('#w16-message').boundingBox();
    assert.ok(
      words.y >= 0 && words.y + words.height <= 800,
      `the words are in view: ${JSON.stringify(words)}`,
    );
    assert.equal(
      await page.locator('[data-action=picture]').inputValue(),
      'file',
      'the photo is still in use',
    );
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });
});
