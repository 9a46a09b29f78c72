// On a phone, typing needs a focused text field for the on-screen keyboard
// to come up: the password prompt and the configure dialogs' edit fields
// get one, kept in step with the emulated field, and what the on-screen
// keyboard inserts (text without key events, as such keyboards send it)
// types into the dialog.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { overlayEnded, overlayRunning, passwordProfile, storedProfile } from './page-helpers.mjs';
import { browserAndServer, watchedPage } from './support.mjs';

const PHONE = {
  viewport: { width: 390, height: 844 },
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
};

// Taps a pixel of the emulated screen, through the canvas's scaling.
async function tapScreen(page, x, y) {
  const box = await page.locator('#overlay canvas').boundingBox();
  const width = await page.locator('#overlay canvas').evaluate((c) => c.width);
  const scale = box.width / width;
  await page.touchscreen.tap(box.x + (x + 0.5) * scale, box.y + (y + 0.5) * scale);
}

// What has the page's focus, and the emulated field that has the program's.
function focusNow(page) {
  return page.evaluate(() => {
    const a = document.activeElement;
    const edit = window.w16run.controlList.find((c) => c.kind === 'edit' && c.focused);
    return {
      tag: a.tagName,
      type: a.type || null,
      value: a.value ?? null,
      edit: edit ? edit.text : null,
    };
  });
}

describe('typing on a phone', () => {
  const suite = browserAndServer();

  it('the password prompt takes a password from the on-screen keyboard', async () => {
    const page = await watchedPage(await suite.browser.newContext(PHONE));
    await page.goto(suite.server.url);
    await storedProfile(page, passwordProfile());
    await page.locator('.saver[data-saver=dripfall] [data-action=fullscreen]').click();
    await overlayRunning(page);
    await page.touchscreen.tap(195, 400); // wakes the saver: it asks for the password
    await page.waitForFunction(() =>
      window.w16run.controlList.some((c) => c.kind === 'edit' && c.focused),
    );
    await page.waitForTimeout(200);
    const prompt = await focusNow(page);
    assert.deepEqual(
      [prompt.tag, prompt.type],
      ['INPUT', 'password'],
      `a password field has the focus: ${JSON.stringify(prompt)}`,
    );
    await page.keyboard.insertText('Secret9');
    await page.waitForFunction(() =>
      window.w16run.controlList.some((c) => c.kind === 'edit' && c.text === 'Secret9'),
    );
    await page.keyboard.press('Enter');
    await overlayEnded(page, 1);
    assert.equal(await page.evaluate(() => window.w16run.status), 0);
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it("a configure dialog's edit field takes what the on-screen keyboard types, and keeps it", async () => {
    const page = await watchedPage(await suite.browser.newContext(PHONE));
    await page.goto(suite.server.url);
    await page.locator('.saver[data-saver=dripfall] [data-action=configure]').click();
    await overlayRunning(page);
    await tapScreen(page, 160, 189); // the end of the Speed field's "50"
    await page.waitForTimeout(300);
    const speed = await focusNow(page);
    assert.deepEqual(
      [speed.tag, speed.type, speed.value, speed.edit],
      ['INPUT', 'text', '50', '50'],
      JSON.stringify(speed),
    );
    await page.keyboard.insertText('7');
    await page.keyboard.press('Backspace');
    await page.keyboard.insertText('3');
    await page.waitForTimeout(300);
    const typed = await focusNow(page);
    assert.deepEqual(
      [typed.edit, typed.value],
      ['503', '503'],
      'the dialog and the text field hold what was typed',
    );
    await tapScreen(page, 104, 298); // OK
    await overlayEnded(page, 1);
    assert.match(await storedProfile(page), /^speed=503\r?$/m);
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });
});
