// Install and offline: the page has what a browser needs to install it as
// an app, and once opened it opens and runs again with no network, a shared
// link included. ./web/serve.sh sends each file gzip-compressed to a browser
// that takes it, and as it is to one that does not.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { describe, it } from 'node:test';
import zlib from 'node:zlib';
import {
  launchWithPreferences,
  root,
  site,
  startServer,
  tempDir,
  watchedPage,
} from './support.mjs';

const running = (page) =>
  page.waitForFunction(
    () =>
      window.w16gallery && window.w16gallery.cards.every((c) => c.preview && c.preview.frames > 2),
    null,
    { timeout: 20000 },
  );

describe('install and offline', { timeout: 90000 }, () => {
  it('can be installed, and opens and runs again with no network', async () => {
    // A browser profile of its own: nothing installs from an incognito one.
    const server = await startServer(tempDir('fixtures'));
    const context = await launchWithPreferences({});
    const page = await watchedPage(context);
    await page.goto(server.url);
    await running(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(
      () => navigator.serviceWorker.controller || caches.keys().then((k) => k.length > 0),
    );
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, [], 'the browser would install it');
    const icons = await page.evaluate(async () => {
      const manifest = await (await fetch('manifest.webmanifest')).json();
      return Promise.all(
        manifest.icons.map(async (icon) => {
          const bitmap = await createImageBitmap(await (await fetch(icon.src)).blob());
          return [icon.sizes, `${bitmap.width}x${bitmap.height}`];
        }),
      );
    });
    for (const [sizes, actual] of icons)
      assert.equal(actual, sizes, 'each icon is the size it says');

    await context.setOffline(true);
    for (const address of ['', '?saver=lumiweave&speed=40']) {
      await page.goto(`${server.url}${address}`);
      await running(page);
      assert.equal(await page.textContent('#w16-message'), '', address);
    }
    assert.equal(
      await page.evaluate(() => window.w16gallery.cards[1].preview.options.args),
      '/s --speed=40',
    );
    assert.deepEqual(page.problems, []);
    await context.close();
    await server.close();
  });
});

// A GET of path from the server with these headers: status, headers, body.
function get(base, file, headers) {
  return new Promise((resolve, reject) => {
    http
      .get(new URL(file, base), { headers }, (res) => {
        const chunks = [];
        res.on('data', (c) => chunks.push(c));
        res.on('end', () =>
          resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }),
        );
      })
      .on('error', reject);
  });
}

// Starts a server (a command that prints its address); gives it and its address.
async function serving(command, args, env) {
  const server = spawn(command, args, {
    env: { ...process.env, ...env },
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  const base = await new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (d) => {
      text += d;
      const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(text);
      if (m) resolve(m[0]);
    });
    server.on('exit', (code) => reject(new Error(`${command} ended with ${code}`)));
  });
  return { server, base };
}

describe('./web/serve.sh', { timeout: 30000 }, () => {
  it('sends the files gzip-compressed to a browser that takes it', async () => {
    const { server, base } = await serving(path.join(root, 'web/serve.sh'), [], { PORT: '0' });
    try {
      let sent = 0,
        files = 0;
      for (const [file, type] of [
        ['', 'text/html'],
        ['loomer.wasm', 'application/wasm'],
        ['sludger.js', 'text/javascript'],
        ['js/page.js', 'text/javascript'],
        ['style.css', 'text/css'],
        ['manifest.webmanifest', 'application/manifest+json'],
      ]) {
        const plain = fs.readFileSync(path.join(site, file || 'index.html'));
        const zipped = await get(base, file, { 'Accept-Encoding': 'gzip, deflate' });
        assert.equal(zipped.status, 200, file);
        assert.equal(zipped.headers['content-encoding'], 'gzip', file);
        assert.ok(
          zipped.headers['content-type'].startsWith(type),
          `${file}: ${zipped.headers['content-type']}`,
        );
        assert.ok(zlib.gunzipSync(zipped.body).equals(plain), `${file} is the file, compressed`);
        sent += zipped.body.length;
        files += plain.length;
        const asIs = await get(base, file, {});
        assert.equal(asIs.headers['content-encoding'], undefined, file);
        assert.ok(asIs.body.equals(plain), `${file} as it is`);
      }
      assert.ok(sent < files / 2, `compressed to ${sent} bytes of ${files}`);
    } finally {
      server.kill();
    }
  });

  it('sends a file that changed since its .gz was made as it is', async () => {
    const dir = tempDir('serve');
    fs.writeFileSync(path.join(dir, 'page.js'), 'old();\n');
    fs.writeFileSync(path.join(dir, 'page.js.gz'), zlib.gzipSync('old();\n'));
    fs.writeFileSync(path.join(dir, 'page.js'), 'changed();\n');
    const then = new Date(Date.now() - 60000);
    fs.utimesSync(path.join(dir, 'page.js.gz'), then, then);
    const { server, base } = await serving(
      'python3',
      [path.join(root, 'web/serve.py'), dir, '0'],
      {},
    );
    try {
      const got = await get(base, 'page.js', { 'Accept-Encoding': 'gzip' });
      assert.equal(got.headers['content-encoding'], undefined);
      assert.equal(got.body.toString(), 'changed();\n');
    } finally {
      server.kill();
    }
  });
});
