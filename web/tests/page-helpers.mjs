// What the tests of a person at the gallery share: the page's stored
// control.ini, the overlay's run, clicks on the emulated screen, and a
// password set natively through the savers' own dialogs.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { nativeRun, tempDir } from './support.mjs';

// Reads or writes the page's stored control.ini, as the page itself keeps it.
export async function storedProfile(page, text) {
  return page.evaluate(async (text) => {
    const db = await new Promise((resolve, reject) => {
      const open = indexedDB.open('w16-profile', 1);
      open.onupgradeneeded = () => open.result.createObjectStore('files');
      open.onsuccess = () => resolve(open.result);
      open.onerror = () => reject(open.error);
    });
    const store = db
      .transaction('files', text === undefined ? 'readonly' : 'readwrite')
      .objectStore('files');
    const r =
      text === undefined
        ? store.get('control.ini')
        : store.put(
            Uint8Array.from(text, (c) => c.charCodeAt(0)),
            'control.ini',
          );
    const value = await new Promise((resolve, reject) => {
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
    db.close();
    return text === undefined && value ? String.fromCharCode(...value) : null;
  }, text);
}

// Waits until the overlay's run has shown its first frame.
export async function overlayRunning(page) {
  await page.waitForFunction(
    () => window.w16run && window.w16run.frames > 0 && !document.getElementById('overlay').hidden,
  );
  await page.waitForTimeout(300);
}

// Clicks at a pixel of the emulated screen, through the canvas's scaling.
export async function clickScreen(page, x, y) {
  const box = await page.locator('#overlay canvas').boundingBox();
  const width = await page.locator('#overlay canvas').evaluate((c) => c.width);
  const scale = box.width / width;
  await page.mouse.click(box.x + (x + 0.5) * scale, box.y + (y + 0.5) * scale);
}

export function overlayRuns(page) {
  return page.evaluate(() => Number(document.body.dataset.overlayRuns || 0));
}

export function overlayEnded(page, runs) {
  return page.waitForFunction(
    (runs) => Number(document.body.dataset.overlayRuns || 0) === runs,
    runs,
    { timeout: 10000 },
  );
}

// A control.ini with the password Secret9 and Dripfall protected by it, set
// natively through Dripfall's configure and Change Password dialogs.
export function passwordProfile() {
  const dir = tempDir('password');
  const script = path.join(dir, 'set-password.txt');
  fs.writeFileSync(
    script,
    '100 key Alt+P\n150 key Shift+Tab\n200 key Space\n300 type Secret9\n' +
      '400 key Tab\n500 type Secret9\n600 key Enter\n700 key Enter\n',
  );
  const set = nativeRun('sludger', '/c', { W16_INPUT: script, W16_RUN: '2000' }, dir);
  assert.equal(set.status, 1, set.stderr);
  const profile = fs.readFileSync(path.join(dir, 'control.ini'), 'latin1');
  assert.match(profile, /PWProtected=1/);
  return profile;
}

// Keys as a person presses them, through the X server: `key Escape`,
// `keydown Escape`, `keyup Escape`.
export function xKeys(display, ...args) {
  execFileSync('xdotool', args, { env: { ...process.env, DISPLAY: display } });
}
// What xdotool says of the X server's windows.
export function xQuery(display, ...args) {
  return execFileSync('xdotool', args, {
    env: { ...process.env, DISPLAY: display },
    encoding: 'utf8',
  });
}
