// Record: a preview recorded as a video with the browser's own encoder, or
// as an animated GIF, saved through a link the card shows once it stops;
// each file is read back by the browser's own decoders.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { describe, it } from 'node:test';
import { browserAndServer, watchedPage } from './support.mjs';

// Records Lumiweave's preview for about ms; gives the saved file's bytes,
// its name and how long the recording ran.
async function record(page, kind, ms, beforeStop = async () => {}) {
  const card = page.locator('.saver[data-saver=lumiweave]');
  await card.locator('[data-action=record-kind]').selectOption(kind);
  const started = Date.now();
  await card.locator('[data-action=record]').click();
  assert.equal(await card.locator('[data-action=record]').getAttribute('aria-pressed'), 'true');
  await page.waitForTimeout(ms);
  await beforeStop();
  await card.locator('[data-action=record]').click();
  const elapsed = Date.now() - started;
  const link = card.locator('.recording');
  await link.waitFor({ state: 'visible' });
  const download = page.waitForEvent('download');
  await link.click();
  const file = await download;
  return {
    bytes: fs.readFileSync(await file.path()),
    name: file.suggestedFilename(),
    elapsed,
    text: await link.textContent(),
  };
}

// The GIF's frames as the browser decodes them: their count, their
// durations in ms, the most pixels any lit, and the last one's pixels that
// are not those of the PNG `expected`.
function decodeGif(page, bytes, expected) {
  return page.evaluate(
    async ([b64, expected64]) => {
      const data = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
      const want = await createImageBitmap(
        new Blob([Uint8Array.from(atob(expected64), (c) => c.charCodeAt(0))]),
        { colorSpaceConversion: 'none' },
      );
      const wantCanvas = new OffscreenCanvas(want.width, want.height);
      wantCanvas.getContext('2d').drawImage(want, 0, 0);
      const w = wantCanvas.getContext('2d').getImageData(0, 0, want.width, want.height).data;
      const decoder = new ImageDecoder({ data, type: 'image/gif' });
      await decoder.tracks.ready;
      const count = decoder.tracks.selectedTrack.frameCount;
      const durations = [];
      let last = null;
      let mostLit = 0;
      for (let i = 0; i < count; ++i) {
        const { image } = await decoder.decode({ frameIndex: i });
        durations.push(image.duration / 1000);
        const canvas = new OffscreenCanvas(image.displayWidth, image.displayHeight);
        const ctx = canvas.getContext('2d');
        ctx.drawImage(image, 0, 0);
        const d = ctx.getImageData(0, 0, canvas.width, canvas.height).data;
        let lit = 0,
          differing = 0;
        for (let j = 0; j < d.length; j += 4) {
          if (d[j] || d[j + 1] || d[j + 2]) ++lit;
          if (d[j] !== w[j] || d[j + 1] !== w[j + 1] || d[j + 2] !== w[j + 2]) ++differing;
        }
        mostLit = Math.max(mostLit, lit);
        if (i === count - 1) last = { width: canvas.width, height: canvas.height, differing };
        image.close();
      }
      return { count, durations, last, mostLit };
    },
    [bytes.toString('base64'), expected.toString('base64')],
  );
}

describe('Record', { timeout: 90000 }, () => {
  const suite = browserAndServer();

  it('makes an animated GIF of the preview, with the time each frame was shown', async () => {
    const page = await watchedPage(
      await suite.browser.newContext({ viewport: { width: 1280, height: 800 } }),
    );
    await page.goto(suite.server.url);
    await page.waitForFunction(
      () =>
        window.w16gallery &&
        window.w16gallery.cards[1].preview &&
        window.w16gallery.cards[1].preview.frames > 5,
    );
    // Before it stops, the preview is held still and its canvas kept: the
    // GIF's last frame must be that, to the bit.
    let still = null;
    const { bytes, name, elapsed, text } = await record(page, 'gif', 2000, async () => {
      still = Buffer.from(
        (
          await page.evaluate(async () => {
            const run = window.w16gallery.cards[1].preview;
            run.show = () => {};
            await new Promise((r) => setTimeout(r, 200));
            return run.canvas.toDataURL('image/png');
          })
        ).slice(22),
        'base64',
      );
    });
    assert.equal(name, 'lumiweave.gif');
    assert.match(text, /^Save lumiweave\.gif \(\d+ KB\)$/);
    assert.equal(bytes.subarray(0, 6).toString('latin1'), 'GIF89a');
    assert.deepEqual(
      [bytes.readUInt16LE(6), bytes.readUInt16LE(8)],
      [320, 240],
      'the screen at its own size',
    );
    const gif = await decodeGif(page, bytes, still);
    assert.ok(gif.count >= 20, `Lumiweave's twenty frames a second: ${gif.count} in ${elapsed} ms`);
    const total = gif.durations.reduce((a, b) => a + b, 0);
    assert.ok(
      total > 0.8 * (elapsed - 300) && total < 1.2 * elapsed,
      `frames last as long as the recording: ${total} ms of ${elapsed}`,
    );
    assert.ok(gif.mostLit > 20, `the frames show the trails: ${gif.mostLit} pixels lit at most`);
    assert.equal(
      gif.last.differing,
      0,
      `each colour of the 256-colour screen kept exactly: ${JSON.stringify(gif.last)}`,
    );
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it("makes a video of the preview with the browser's encoder", async () => {
    const page = await watchedPage(
      await suite.browser.newContext({ viewport: { width: 1280, height: 800 } }),
    );
    await page.goto(suite.server.url);
    await page.waitForFunction(
      () =>
        window.w16gallery &&
        window.w16gallery.cards[1].preview &&
        window.w16gallery.cards[1].preview.frames > 5,
    );
    const { bytes, name } = await record(page, 'video', 1500);
    assert.equal(name, 'lumiweave.webm');
    assert.equal(bytes.readUInt32BE(0), 0x1a45dfa3, 'a WebM file');
    const shape = await page.evaluate(async (b64) => {
      const data = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
      const video = document.createElement('video');
      video.muted = true;
      video.src = URL.createObjectURL(new Blob([data], { type: 'video/webm' }));
      await new Promise((resolve, reject) => {
        video.onloadeddata = resolve;
        video.onerror = () => reject(new Error(String(video.error?.message)));
      });
      return { width: video.videoWidth, height: video.videoHeight };
    }, bytes.toString('base64'));
    assert.deepEqual(
      shape,
      { width: 320, height: 240 },
      "the browser plays it back at the screen's size",
    );
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });
});
