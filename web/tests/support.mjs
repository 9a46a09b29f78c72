// What the browser tests share: a static server for the built page (and a
// folder of fixtures under /fixtures/), Debian's chromium driven headless,
// both started for a suite by browserAndServer, native headless runs of the
// same programs, and a pixel comparison done by the browser's own PNG decoder.
import { chromium } from 'playwright-core';
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before } from 'node:test';
import zlib from 'node:zlib';

const here = path.dirname(new URL(import.meta.url).pathname);
export const root = path.resolve(here, '../..');
export const site = path.join(root, 'build-web/site');
export const nativeBuild = process.env.W16_NATIVE_BUILD || path.join(root, 'build-web/native');

const TYPES = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.mjs': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};

export function tempDir(prefix) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `w16-web-${prefix}-`));
}

// Serves the site, and fixtures from their own folder, on a free port of 127.0.0.1.
export async function startServer(fixtures) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    const name = decodeURIComponent(url.pathname);
    const file = name.startsWith('/fixtures/')
      ? path.join(fixtures, name.slice(10))
      : path.join(site, name === '/' ? 'index.html' : name);
    const base = name.startsWith('/fixtures/') ? fixtures : site;
    if (!path.resolve(file).startsWith(path.resolve(base))) {
      res.writeHead(403);
      res.end();
      return;
    }
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404);
        res.end();
        return;
      }
      res.writeHead(200, {
        'content-type': TYPES[path.extname(file)] || 'application/octet-stream',
        'content-length': data.length,
      });
      res.end(data);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((r) => server.close(r)),
  };
}

// Debian's chromium with these command-line switches added: headless, or
// with a window on the X display given.
export async function launch({ switches = [], display } = {}) {
  // The sandbox needs user namespaces a root process does not get.
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: [...args, ...switches],
    ...(display ? { headless: false, env: { ...process.env, DISPLAY: display } } : {}),
  });
}

// A browser of its own whose profile starts with these preferences (as
// chrome://settings would write them); gives its one context.
export async function launchWithPreferences(preferences) {
  const dir = tempDir('chromium-profile');
  fs.mkdirSync(path.join(dir, 'Default'));
  fs.writeFileSync(path.join(dir, 'Default', 'Preferences'), JSON.stringify(preferences));
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  return chromium.launchPersistentContext(dir, {
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args,
  });
}

// An X server of its own, for a browser with a window: only there does the
// browser itself see keys (sent with xdotool) and leave full screen on Esc,
// as it does for a person. A window manager runs on it, as on a person's
// desktop: without one nothing acts on the browser's asking for full
// screen, and its window keeps the size it had. Gives the display and a
// stop function.
async function startXvfb() {
  const server = spawn(
    'Xvfb',
    ['-displayfd', '3', '-screen', '0', '1024x768x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] },
  );
  const display = await new Promise((resolve, reject) => {
    let text = '';
    server.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve(`:${text.trim()}`);
    });
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error(`Xvfb ended at once (${code})`)));
  });
  const manager = spawn('openbox', ['--sm-disable'], {
    stdio: 'ignore',
    env: { ...process.env, DISPLAY: display },
  });
  await waitForManager(display);
  const stopped = (p) =>
    new Promise((resolve) => {
      if (p.exitCode !== null) resolve();
      else {
        p.once('exit', resolve);
        p.kill();
      }
    });
  return {
    display,
    stop: async () => {
      await stopped(manager);
      await stopped(server);
    },
  };
}

// Until the window manager has taken the screen (it names itself on the root window).
async function waitForManager(display) {
  for (let i = 0; i < 100; ++i) {
    const r = spawnSync('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'], {
      env: { ...process.env, DISPLAY: display },
      encoding: 'utf8',
    });
    if (/window id/.test(r.stdout || '')) return;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error('openbox did not start on the test X server');
}

// For the suite (describe) it is called in: a fixture server and a browser,
// started before its first test and closed after its last. Gives an object
// whose fields are filled in by then: server, browser, fixtures (the
// folder) and, with window, x (the X server the browser has its window on).
//   fixtures: {name: contents} written into the folder first;
//   switches: chromium's command-line switches;
//   window: a browser with a window on an Xvfb server of its own.
export function browserAndServer({ fixtures = {}, switches = [], window = false } = {}) {
  const suite = { server: null, browser: null, fixtures: null, x: null };
  before(async () => {
    suite.fixtures = tempDir('fixtures');
    for (const [name, contents] of Object.entries(fixtures))
      fs.writeFileSync(path.join(suite.fixtures, name), contents);
    suite.server = await startServer(suite.fixtures);
    if (window) suite.x = await startXvfb();
    suite.browser = await launch({ switches, display: suite.x?.display });
  });
  after(async () => {
    await suite.browser?.close();
    await suite.server?.close();
    await suite.x?.stop();
  });
  return suite;
}

// A page that records what it logs as errors; the tests expect none.
export async function watchedPage(context) {
  const page = await context.newPage();
  page.problems = [];
  page.on('console', (m) => {
    if (m.type() === 'error' || m.type() === 'warning')
      page.problems.push(`${m.type()}: ${m.text()}`);
  });
  page.on('pageerror', (e) => page.problems.push(`page error: ${e.message}`));
  return page;
}

// Runs a native program headless; returns its exit status, the snapshot's
// bytes and stderr.
export function nativeRun(program, args, env, profileDir) {
  const dir = profileDir || tempDir('native');
  const snapshot = path.join(dir, 'snapshot.png');
  fs.rmSync(snapshot, { force: true });
  const run = spawnSync(path.join(nativeBuild, program), args ? args.split(' ') : [], {
    env: {
      PATH: process.env.PATH,
      HOME: dir,
      W16_DISPLAY: 'headless',
      W16_PROFILE_DIR: dir,
      W16_SNAPSHOT: snapshot,
      ...env,
    },
    encoding: 'utf8',
    timeout: 60000,
  });
  return {
    status: run.status,
    png: fs.existsSync(snapshot) ? fs.readFileSync(snapshot) : null,
    stderr: run.stderr,
  };
}

// Opens the page with the settings in its address and waits for the run
// to end; returns the exit status and the snapshot's bytes.
export async function pageRun(page, base, query) {
  await page.goto(`${base}index.html?${query}`);
  const shot = page.locator('#w16-snapshot[data-exit]');
  await shot.waitFor({ state: 'attached', timeout: 90000 });
  const status = Number(await shot.getAttribute('data-exit'));
  const src = await shot.getAttribute('src');
  const png =
    src && src.startsWith('data:image/png;base64,') ? Buffer.from(src.slice(22), 'base64') : null;
  return { status, png, message: await page.textContent('#w16-message') };
}

// What the page's canvas shows, as PNG bytes, once its last frame is up.
export async function canvasPng(page, selector) {
  const url = await page.evaluate(async (selector) => {
    await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    return document.querySelector(selector).toDataURL('image/png');
  }, selector);
  return Buffer.from(url.slice(22), 'base64');
}

// Compares two PNGs pixel by pixel, decoded by the browser without colour
// management; returns the sizes, the number of differing pixels and the first.
export async function comparePixels(page, a, b) {
  return page.evaluate(
    async ([a64, b64]) => {
      const decode = async (b64) => {
        const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
        const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }), {
          colorSpaceConversion: 'none',
          premultiplyAlpha: 'none',
        });
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const ctx = canvas.getContext('2d');
        ctx.drawImage(bitmap, 0, 0);
        return {
          w: bitmap.width,
          h: bitmap.height,
          data: ctx.getImageData(0, 0, bitmap.width, bitmap.height).data,
        };
      };
      const [x, y] = [await decode(a64), await decode(b64)];
      const result = { a: `${x.w}x${x.h}`, b: `${y.w}x${y.h}`, differing: 0, first: null };
      if (result.a !== result.b) return result;
      for (let i = 0; i < x.data.length; i += 4) {
        if (
          x.data[i] !== y.data[i] ||
          x.data[i + 1] !== y.data[i + 1] ||
          x.data[i + 2] !== y.data[i + 2]
        ) {
          if (!result.first)
            result.first = {
              x: (i / 4) % x.w,
              y: Math.floor(i / 4 / x.w),
              a: [...x.data.slice(i, i + 3)],
              b: [...y.data.slice(i, i + 3)],
            };
          ++result.differing;
          (result.all = result.all || []).length < 12 &&
            result.all.push([(i / 4) % x.w, Math.floor(i / 4 / x.w)]);
        }
      }
      return result;
    },
    [a.toString('base64'), b.toString('base64')],
  );
}

// A small RGB PNG whose pixel (x, y) is colour(x, y) = [r, g, b].
export function makePng(width, height, colour) {
  const raw = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) raw.set(colour(x, y), y * (width * 3 + 1) + 1 + x * 3);
  }
  const chunk = (type, data) => {
    const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
    const length = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(body));
    return Buffer.concat([length, body, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  return Buffer.concat([
    Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]),
    chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(raw)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

function crc32(bytes) {
  let c = ~0;
  for (const byte of bytes) {
    c ^= byte;
    for (let k = 0; k < 8; ++k) c = (c >>> 1) ^ (0xedb88320 & -(c & 1));
  }
  return ~c >>> 0;
}

// Keeps a failing case's two pictures for a person to look at.
export function keepPictures(name, pictures) {
  const dir = path.join(root, 'build-web/test-failures');
  fs.mkdirSync(dir, { recursive: true });
  for (const [which, png] of Object.entries(pictures))
    if (png) fs.writeFileSync(path.join(dir, `${name}-${which}.png`), png);
  return dir;
}
