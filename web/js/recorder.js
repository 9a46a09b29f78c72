// Recordings of a saver's canvas, made in the page: a video with the
// browser's own encoder (MediaRecorder on the canvas's stream), or an
// animated GIF (gifenc), a frame each time the page draws the canvas (the
// 'w16-frame' event of saver-run.js) with the time it was shown. A screen of
// 256 colours or fewer, as the savers' 256-colour screens always are, keeps
// its colours exactly; more are reduced to the 256 that fit them best.
import { GIFEncoder, applyPalette, quantize } from './gifenc.esm.js';

// A GIF is kept in memory as it grows: it stops by itself after this long.
export const GIF_MOST_MS = 60000;

const VIDEO_TYPES = ['video/webm;codecs=vp9', 'video/webm;codecs=vp8', 'video/webm', 'video/mp4'];

export function videoType() {
  if (!self.MediaRecorder || !HTMLCanvasElement.prototype.captureStream) return null;
  return VIDEO_TYPES.find((t) => MediaRecorder.isTypeSupported(t)) || null;
}

// The frame's own colours as a palette and an index a pixel, or null when
// it has more than 256.
function exactPalette(rgba) {
  const words = new Uint32Array(rgba.buffer, rgba.byteOffset, rgba.length / 4);
  const slots = new Map();
  const index = new Uint8Array(words.length);
  const palette = [];
  for (let i = 0; i < words.length; ++i) {
    const colour = words[i] & 0xffffff;
    let slot = slots.get(colour);
    if (slot === undefined) {
      if (palette.length === 256) return null;
      slot = palette.length;
      slots.set(colour, slot);
      palette.push([colour & 255, (colour >> 8) & 255, (colour >> 16) & 255]);
    }
    index[i] = slot;
  }
  return { palette, index };
}

class GifRecording {
  constructor(canvas, onFull) {
    this.canvas = canvas;
    this.gif = GIFEncoder();
    this.copy = document.createElement('canvas');
    this.pending = null; // the last frame, written once its time on screen is known
    this.startedAt = performance.now();
    this.writtenMs = 0; // the sum of the delays written, in whole hundredths
    this.onFrame = () => this.take();
    canvas.addEventListener('w16-frame', this.onFrame);
    this.take();
    this.limit = setTimeout(onFull, GIF_MOST_MS);
  }

  // Reads the canvas as it is now; the frame before it ends here.
  take() {
    const { width, height } = this.canvas;
    if (!width || !height) return;
    if (this.copy.width !== width || this.copy.height !== height) {
      this.copy.width = width;
      this.copy.height = height;
    }
    const ctx = this.copy.getContext('2d', { willReadFrequently: true });
    ctx.drawImage(this.canvas, 0, 0);
    const now = performance.now();
    this.flush(now);
    this.pending = { rgba: ctx.getImageData(0, 0, width, height).data, width, height, at: now };
  }

  // Writes the pending frame, shown until `until`. Delays are in hundredths
  // of a second: each is rounded so that their sum keeps to the real time.
  flush(until) {
    const f = this.pending;
    if (!f) return;
    this.pending = null;
    const end = Math.round((until - this.startedAt) / 10) * 10;
    const delay = Math.max(10, end - this.writtenMs);
    this.writtenMs += delay;
    const exact = exactPalette(f.rgba);
    const palette = exact ? exact.palette : quantize(f.rgba, 256);
    const index = exact ? exact.index : applyPalette(f.rgba, palette);
    this.gif.writeFrame(index, f.width, f.height, { palette, delay });
  }

  async stop() {
    clearTimeout(this.limit);
    this.canvas.removeEventListener('w16-frame', this.onFrame);
    this.flush(performance.now());
    this.gif.finish();
    return new Blob([this.gif.bytes()], { type: 'image/gif' });
  }
}

class VideoRecording {
  constructor(canvas, type) {
    this.chunks = [];
    this.stream = canvas.captureStream();
    this.recorder = new MediaRecorder(this.stream, { mimeType: type });
    this.recorder.ondataavailable = (e) => {
      if (e.data.size) this.chunks.push(e.data);
    };
    this.type = type;
    this.recorder.start(1000);
  }

  stop() {
    return new Promise((resolve) => {
      this.recorder.onstop = () => {
        for (const track of this.stream.getTracks()) track.stop();
        resolve(new Blob(this.chunks, { type: this.type.split(';')[0] }));
      };
      this.recorder.stop();
    });
  }
}

// Starts recording the canvas as 'video' or 'gif'; stop() gives
// {blob, extension}. onFull: the recording reached its most (a GIF).
// Throws with a sentence for a person when the browser cannot.
export function startRecording(canvas, kind, onFull) {
  if (kind === 'gif') {
    const r = new GifRecording(canvas, onFull);
    return { kind, stop: async () => ({ blob: await r.stop(), extension: 'gif' }) };
  }
  const type = videoType();
  if (!type) throw new Error('This browser cannot record video from the page; a GIF it can.');
  const r = new VideoRecording(canvas, type);
  return {
    kind,
    stop: async () => ({ blob: await r.stop(), extension: type.includes('mp4') ? 'mp4' : 'webm' }),
  };
}
