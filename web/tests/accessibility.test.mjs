// The page with the keyboard and a screen reader: the emulated dialog has
// an accessible copy (a dialog named by its caption, its controls with
// their names and states, following the program's focus, operable), the
// page behind it is out of reach while it is up, the keyboard goes back to
// the button that opened it, and stepping through the Picture list with
// the arrow keys opens no picker until Enter.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { overlayEnded, overlayRunning } from './page-helpers.mjs';
import { browserAndServer, watchedPage } from './support.mjs';

// Chromium's own accessibility tree, as a screen reader gets it: the
// nodes it does not leave out, as "role name [state]".
async function readerTree(page) {
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  return nodes
    .filter((n) => !n.ignored)
    .map((n) => {
      const checked = (n.properties || []).find((p) => p.name === 'checked');
      return `${n.role?.value} ${n.name?.value || ''}${checked ? ` [${checked.value.value}]` : ''}`.trim();
    });
}

// The element with the page's keyboard focus, as "tag label".
const focusedElement = (page) =>
  page.evaluate(() => {
    const a = document.activeElement;
    return `${a.tagName.toLowerCase()} ${a.getAttribute('aria-label') || a.textContent}`.trim();
  });

describe('the keyboard and screen readers', () => {
  const suite = browserAndServer();

  it('a dialog has an accessible copy, the page behind is out of reach, and focus goes back', async () => {
    const page = await watchedPage(
      await suite.browser.newContext({ viewport: { width: 1024, height: 768 } }),
    );
    await page.goto(suite.server.url);
    await page.waitForFunction(
      () =>
        window.w16gallery &&
        window.w16gallery.cards.every((c) => c.preview && c.preview.frames > 0),
    );
    const settings = page.locator('.saver[data-saver=dripfall] [data-action=configure]');
    await settings.focus();
    await page.keyboard.press('Enter');
    await overlayRunning(page);

    const tree = await readerTree(page);
    for (const node of [
      'dialog Screen Saver',
      'button OK',
      'button Cancel',
      'checkbox Quarter [true]',
      'checkbox Password Protected [false]',
      'textbox Speed',
      'textbox Width',
      'textbox Height',
      'group Smudge Block',
    ]) {
      assert.ok(tree.includes(node), `${node} in ${JSON.stringify(tree)}`);
    }
    assert.ok(
      !tree.some((n) => /Full screen|Settings…|Picture/.test(n)),
      `the gallery behind is out of reach: ${JSON.stringify(tree)}`,
    );

    // The keyboard follows the program's focus; a reader's activation clicks the control.
    await page.keyboard.press('Alt+Q'); // to the Quarter check box, which it toggles
    await page.waitForTimeout(300);
    assert.equal(await focusedElement(page), 'input Quarter');
    assert.ok((await readerTree(page)).includes('checkbox Quarter [false]'));
    await page
      .locator('.w16-mirror input[type=checkbox][aria-label=Quarter]')
      .dispatchEvent('click');
    await page.waitForTimeout(300);
    const again = await readerTree(page);
    assert.ok(
      again.includes('checkbox Quarter [true]'),
      `a reader ticked it again: ${JSON.stringify(again)} ${JSON.stringify(await page.evaluate(() => window.w16run.controlList.filter((c) => c.kind === 'checkbox')))}`,
    );
    await page.locator('.w16-mirror button', { hasText: 'Cancel' }).dispatchEvent('click');
    await overlayEnded(page, 1);

    assert.equal(
      await page.evaluate(
        () =>
          document.activeElement ===
          document.querySelector('.saver[data-saver=dripfall] [data-action=configure]'),
      ),
      true,
      'the keyboard is back on Settings…',
    );
    assert.ok(
      (await readerTree(page)).some((n) => n === 'button Full screen'),
      'the gallery is in reach again',
    );
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it('the arrow keys step through the Picture list without opening a picker; Enter opens it', async () => {
    const page = await watchedPage(await suite.browser.newContext());
    await page.goto(suite.server.url);
    await page.waitForFunction(() => window.w16gallery && window.w16gallery.cards[0].preview);
    let choosers = 0;
    page.on('filechooser', () => {
      ++choosers;
    });
    await page.locator('[data-action=picture]').focus();
    await page.keyboard.press('ArrowDown');
    await page.waitForTimeout(500);
    assert.equal(choosers, 0, 'no file chooser on a step');
    assert.equal(await page.locator('[data-action=picture]').inputValue(), 'file');
    assert.match(
      await page.textContent('#w16-message'),
      /^Press Enter to choose a picture file\.$/,
    );
    const chooser = page.waitForEvent('filechooser', { timeout: 5000 });
    await page.keyboard.press('Enter');
    await (await chooser).setFiles([]);
    await page.waitForFunction(
      () => document.querySelector('[data-action=picture]').value === 'builtin',
    );
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });
});
