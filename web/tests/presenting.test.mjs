// What the page shows is the emulated screen, whichever way it draws: with
// WebGL (the screen's own pixels and its palette as textures) or in 2D (an
// RGBA image), its pixels read back from the page itself are the native
// headless snapshot's, each screen pixel a whole square of the display's
// pixels on a display of two pixels to a CSS pixel.
import assert from 'node:assert/strict';
import path from 'node:path';
import { describe, it } from 'node:test';
import {
  browserAndServer,
  keepPictures,
  makePng,
  nativeRun,
  pageRun,
  watchedPage,
} from './support.mjs';

// WebGL in software as a GPU would give it, composited on it too (else
// chromium reads each WebGL frame back and warns of it).
const SOFTWARE_GPU = [
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  '--ignore-gpu-blocklist',
  '--enable-gpu-compositing',
];
const DRAWINGS = [
  { name: 'WebGL', switches: SOFTWARE_GPU, query: { canvas: 'webgl' }, gl: true },
  { name: '2D, where WebGL is missing', switches: ['--disable-webgl'], query: {}, gl: false },
  {
    name: 'the default where WebGL is drawn in software: 2D',
    switches: SOFTWARE_GPU,
    query: {},
    gl: false,
  },
];
const SCREENS = [
  {
    name: 'Lumiweave on the 256-colour screen',
    program: 'loomer',
    saver: 'lumiweave',
    env: { W16_SCREEN: '320x240x8', W16_EPOCH: '1000', W16_RUN: '6s' },
  },
  {
    name: 'Dripfall melting a picture in true colour',
    program: 'sludger',
    saver: 'dripfall',
    env: {
      W16_SCREEN: '320x240x24',
      W16_EPOCH: '1000',
      W16_RUN: '2500ms',
      W16_PICTURE: 'picture.png',
    },
  },
];
const PICTURE = makePng(320, 240, (x, y) => [(x * 4) & 255, (y * 3) & 255, ((x ^ y) * 5) & 255]);

// Compares what the page shows (a screenshot, in display pixels) with the
// screen: the scale must be whole, and each display pixel the colour of the
// screen pixel it lies on.
async function compareShown(page, shown, screen) {
  return page.evaluate(
    async ([a64, b64]) => {
      const decode = async (b64) => {
        const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
        const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }), {
          colorSpaceConversion: 'none',
          premultiplyAlpha: 'none',
        });
        const ctx = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
        ctx.drawImage(bitmap, 0, 0);
        return {
          w: bitmap.width,
          h: bitmap.height,
          data: ctx.getImageData(0, 0, bitmap.width, bitmap.height).data,
        };
      };
      const [a, b] = [await decode(a64), await decode(b64)];
      const scale = a.w / b.w;
      const result = {
        shown: `${a.w}x${a.h}`,
        screen: `${b.w}x${b.h}`,
        scale,
        differing: 0,
        first: null,
      };
      if (!Number.isInteger(scale) || a.h !== b.h * scale) return result;
      for (let y = 0; y < a.h; ++y) {
        for (let x = 0; x < a.w; ++x) {
          const i = (y * a.w + x) * 4,
            j = (Math.floor(y / scale) * b.w + Math.floor(x / scale)) * 4;
          if (
            a.data[i] !== b.data[j] ||
            a.data[i + 1] !== b.data[j + 1] ||
            a.data[i + 2] !== b.data[j + 2]
          ) {
            if (!result.first)
              result.first = {
                x,
                y,
                shown: [...a.data.slice(i, i + 3)],
                screen: [...b.data.slice(j, j + 3)],
              };
            ++result.differing;
          }
        }
      }
      return result;
    },
    [shown.toString('base64'), screen.toString('base64')],
  );
}

// A case's native headless snapshot, its picture taken from the suite's fixtures.
function nativeSnapshot(suite, c) {
  const env = { ...c.env };
  if (env.W16_PICTURE) env.W16_PICTURE = path.join(suite.fixtures, env.W16_PICTURE);
  const native = nativeRun(c.program, '/s', env);
  assert.equal(native.status, 124, native.stderr);
  return native.png;
}

// The page's address for a case: its settings, its picture served from the fixtures.
function pageQuery(c, extra) {
  const query = new URLSearchParams({ saver: c.saver, args: '/s', ...extra });
  for (const [k, v] of Object.entries(c.env))
    query.set(k, k === 'W16_PICTURE' ? `fixtures/${v}` : v);
  return query;
}

// What the canvas shows once the page has drawn twice more must be the
// native snapshot at a whole scale of at least two, with nothing logged.
async function assertShowsNative(page, native, name) {
  await page.evaluate(
    () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))),
  );
  const shown = await page
    .locator('#w16-canvas')
    .screenshot({ scale: 'device', animations: 'disabled' });
  const diff = await compareShown(page, shown, native);
  if (diff.differing || !Number.isInteger(diff.scale) || diff.scale < 2) {
    const dir = keepPictures(name, { shown, native });
    assert.fail(`${JSON.stringify(diff)}; pictures in ${dir}`);
  }
  assert.deepEqual(page.problems, []);
}

for (const drawing of DRAWINGS) {
  describe(`the page shows the screen exactly: ${drawing.name}`, () => {
    const suite = browserAndServer({
      fixtures: { 'picture.png': PICTURE },
      switches: drawing.switches,
    });

    for (const c of SCREENS) {
      it(c.name, async () => {
        const context = await suite.browser.newContext({
          deviceScaleFactor: 2,
          viewport: { width: 800, height: 700 },
        });
        const page = await watchedPage(context);
        const native = nativeSnapshot(suite, c);
        const web = await pageRun(page, suite.server.url, pageQuery(c, drawing.query).toString());
        assert.equal(web.status, 124, web.message);
        const canvas = page.locator('#w16-canvas');
        assert.equal(
          await canvas.evaluate((e) => e.w16GlScreen !== null),
          drawing.gl,
          'drawn the way expected',
        );
        await assertShowsNative(page, native, `shown-${drawing.gl ? 'webgl' : '2d'}-${c.program}`);
        await context.close();
      });
    }
  });
}

// A GPU reset, a driver update or the browser reclaiming contexts takes the
// WebGL context away while the saver runs on; once the browser gives it
// back, the page shows the whole screen again, not only what changed since.
// The runs are long enough to span several of the page's turns (a virtual
// run has one every 100 ms), as the page hears of frames only at a turn.
const LOSSES = [
  {
    name: 'Lumiweave on the 256-colour screen, the context back while it runs',
    program: 'loomer',
    saver: 'lumiweave',
    env: { W16_SCREEN: '320x240x8', W16_EPOCH: '1000', W16_RUN: '1200s' },
    back: 'running',
  },
  {
    name: 'Dripfall in true colour, the context back once it has ended',
    program: 'sludger',
    saver: 'dripfall',
    env: {
      W16_SCREEN: '320x240x24',
      W16_EPOCH: '1000',
      W16_RUN: '2000s',
      W16_PICTURE: 'picture.png',
    },
    back: 'ended',
  },
  // Dripfall leaves the palette as it is: only what the page kept of it can colour the screen again.
  {
    name: 'Dripfall on the 256-colour screen, the context back once it has ended',
    program: 'sludger',
    saver: 'dripfall',
    env: {
      W16_SCREEN: '320x240x8',
      W16_EPOCH: '1000',
      W16_RUN: '2000s',
      W16_PICTURE: 'picture.png',
    },
    back: 'ended',
  },
];

// Put in the page before it loads: loses the canvas's context at the
// program's first frame, lets the saver run on 200 frames (or to its end),
// and gives the context back. It counts the frames as the run gets them,
// since a virtual run may end between two of the page's turns, let alone two
// round trips of the test. The browser tells the page of the loss at its
// next turn and gives the context back only once the page has heard of it
// (a whole short run may end before that turn), so the restore waits for
// it. What happened is in window.contextLoss.
function loseAndRestore(back) {
  let current = null;
  Object.defineProperty(window, 'w16run', {
    configurable: true,
    get: () => current,
    set: (run) => {
      current = run;
      watch(run);
    },
  });
  function watch(run) {
    const present = run.presentPixels;
    const loss = {};
    let lose = null,
      told = null,
      restoring = false;
    const restore = () => {
      if (restoring) return;
      restoring = true;
      told.then(() => {
        loss.runningAtRestore = !run.done;
        loss.restoredAt = run.presents;
        run.canvas.addEventListener(
          'webglcontextrestored',
          () => {
            window.contextLoss = loss;
          },
          { once: true },
        );
        lose.restoreContext();
      });
    };
    run.presentPixels = function (...args) {
      present.apply(this, args);
      if (!lose) {
        lose = run.canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
        // Once the event is over: the page's own handler decides there whether it may come back.
        told = new Promise((resolve) =>
          run.canvas.addEventListener('webglcontextlost', () => setTimeout(resolve), {
            once: true,
          }),
        );
        lose.loseContext();
        loss.lostAt = run.presents;
      } else if (back === 'running' && run.presents >= loss.lostAt + 200) {
        restore();
      }
    };
    run.finished.then(() => {
      if (lose) restore();
    });
  }
}

describe('the page shows the screen exactly after WebGL lost its context', () => {
  const suite = browserAndServer({ fixtures: { 'picture.png': PICTURE }, switches: SOFTWARE_GPU });

  for (const c of LOSSES) {
    it(c.name, async () => {
      const context = await suite.browser.newContext({
        deviceScaleFactor: 2,
        viewport: { width: 800, height: 700 },
      });
      const page = await watchedPage(context);
      const native = nativeSnapshot(suite, c);
      await page.addInitScript(loseAndRestore, c.back);
      await page.goto(`${suite.server.url}index.html?${pageQuery(c, { canvas: 'webgl' })}`);
      const shot = page.locator('#w16-snapshot[data-exit]');
      await shot.waitFor({ state: 'attached', timeout: 90000 });
      assert.equal(await shot.getAttribute('data-exit'), '124');
      const loss = await (
        await page.waitForFunction(() => window.contextLoss, null, { timeout: 5000 })
      ).jsonValue();
      assert.ok(
        loss.restoredAt - loss.lostAt >= 200,
        `the saver ran on without a context: ${JSON.stringify(loss)}`,
      );
      assert.equal(loss.runningAtRestore, c.back === 'running', JSON.stringify(loss));
      await assertShowsNative(page, native, `context-lost-${c.program}-${c.env.W16_SCREEN}`);
      await context.close();
    });
  }
});
