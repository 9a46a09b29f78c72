// The page runs the same programs as the native build: for the same
// settings its final screen is the native headless run's, pixel for pixel.
import assert from 'node:assert/strict';
import path from 'node:path';
import { describe, it } from 'node:test';
import {
  browserAndServer,
  canvasPng,
  comparePixels,
  keepPictures,
  makePng,
  nativeRun,
  pageRun,
  watchedPage,
} from './support.mjs';

const CASES = [
  {
    name: 'Dripfall melting a picture',
    program: 'sludger',
    saver: 'dripfall',
    args: '/s',
    env: {
      W16_SCREEN: '320x240x24',
      W16_EPOCH: '1000',
      W16_RUN: '2500ms',
      W16_PICTURE: 'picture.png',
    },
  },
  {
    name: 'Dripfall through melt, smudge and the rare effects',
    program: 'sludger',
    saver: 'dripfall',
    args: '/s',
    env: {
      W16_SCREEN: '320x240x24',
      W16_EPOCH: '1000009',
      W16_RUN: '40s',
      W16_PICTURE: 'picture.png',
    },
  },
  {
    name: 'Lumiweave in true colour',
    program: 'loomer',
    saver: 'lumiweave',
    args: '/s',
    env: { W16_SCREEN: '320x240x24', W16_EPOCH: '1000', W16_RUN: '6s' },
  },
  {
    name: 'Lumiweave on the 256-colour screen',
    program: 'loomer',
    saver: 'lumiweave',
    args: '/s',
    env: { W16_SCREEN: '320x240x8', W16_EPOCH: '1000', W16_RUN: '6s' },
  },
  {
    name: "Dripfall's configure dialog",
    program: 'sludger',
    saver: 'dripfall',
    args: '/c',
    env: { W16_RUN: '1000', W16_EPOCH: '1000' },
  },
  {
    name: "Lumiweave's configure dialog",
    program: 'loomer',
    saver: 'lumiweave',
    args: '/c',
    env: { W16_RUN: '1000', W16_EPOCH: '1000' },
  },
  {
    name: 'the Change Password dialog, opened by keyboard',
    program: 'sludger',
    saver: 'dripfall',
    args: '/c',
    env: { W16_RUN: '1000', W16_EPOCH: '1000', W16_INPUT: 'change-password.txt' },
  },
];

const FIXTURES = {
  'picture.png': makePng(320, 240, (x, y) => [(x * 4) & 255, (y * 3) & 255, ((x ^ y) * 5) & 255]),
  // Alt+P ticks Password Protected; Shift+Tab goes to Set Password; Space opens it.
  'change-password.txt': '100 key Alt+P\n150 key Shift+Tab\n200 key Space\n',
};

describe('the page draws what the native program draws', () => {
  const suite = browserAndServer({ fixtures: FIXTURES });
  let context;

  for (const c of CASES) {
    it(c.name, async () => {
      context = await suite.browser.newContext();
      const page = await watchedPage(context);
      const nativeEnv = Object.fromEntries(
        Object.entries(c.env).map(([k, v]) => [
          k,
          k === 'W16_PICTURE' || k === 'W16_INPUT' ? path.join(suite.fixtures, v) : v,
        ]),
      );
      const native = nativeRun(c.program, c.args, nativeEnv);
      assert.equal(native.status, 124, `native run: ${native.stderr}`);

      const query = new URLSearchParams({ saver: c.saver, args: c.args });
      for (const [k, v] of Object.entries(c.env))
        query.set(k, k === 'W16_PICTURE' || k === 'W16_INPUT' ? `fixtures/${v}` : v);
      const web = await pageRun(page, suite.server.url, query.toString());
      assert.equal(web.status, 124, `page run: ${web.message}`);
      assert.ok(web.png, 'the page shows the final screen');

      const diff = await comparePixels(page, web.png, native.png);
      if (diff.differing || diff.a !== diff.b) {
        const dir = keepPictures(c.name.replace(/\W+/g, '-'), {
          page: web.png,
          native: native.png,
        });
        assert.fail(
          `${diff.differing} pixels differ (${diff.a} against ${diff.b}), the first ${JSON.stringify(diff.first)}; pictures in ${dir}`,
        );
      }
      const shown = await comparePixels(page, await canvasPng(page, '#w16-canvas'), web.png);
      assert.equal(
        shown.differing,
        0,
        `the canvas shows another picture than the screen: ${JSON.stringify(shown)}`,
      );
      assert.deepEqual(page.problems, []);
      await context.close();
    });
  }

  it('a bad setting shows its message and ends with status 2', async () => {
    context = await suite.browser.newContext();
    const page = await watchedPage(context);
    const native = nativeRun('sludger', '/s', { W16_SCREEN: '99x' });
    assert.equal(native.status, 2);
    for (const query of [
      'saver=dripfall&args=/s&W16_SCREEN=99x',
      'saver=dripfall&W16_RUN=soon',
      'saver=dripfall&W16_INPUT=fixtures/missing.txt',
      'saver=nosuch&args=/s',
      'saver=dripfall&args=/s&W16_SCALE=0',
      'saver=dripfall&args=/s&W16_COLORMAP=on',
    ]) {
      const web = await pageRun(page, suite.server.url, query);
      assert.equal(web.status, 2, query);
      assert.equal(web.png, null, query);
      assert.match(web.message, /W16_SCREEN|W16_RUN|W16_INPUT|W16_SCALE|W16_COLORMAP|saver/, query);
    }
    const web = await pageRun(page, suite.server.url, 'saver=dripfall&args=/s&W16_SCREEN=99x');
    assert.equal(web.message.trim(), native.stderr.trim(), 'the same words as natively');
    await context.close();
  });
});
