// The gallery's cards follow the savers savers/CMakeLists.txt declares: a
// card for each shipped saver in the declared order, its title and summary
// as the saver's own folder gives them (its settings entry's _label, its
// manual page's NAME line), a picture chooser only where the saver is
// declared PICTURE, and none of it for the EXAMPLE, which the address cannot
// run either.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, it } from 'node:test';
import { browserAndServer, pageRun, root, watchedPage } from './support.mjs';

// Each w16_saver() line: {name, program, flags, title, nameLine}.
function declaredSavers() {
  const list = fs.readFileSync(path.join(root, 'savers/CMakeLists.txt'), 'utf8');
  return [...list.matchAll(/^w16_saver\(NAME (\w+) PROGRAM (\w+)([^)]*)\)/gm)].map(
    ([, name, program, flags]) => {
      const folder = path.join(root, 'savers', name);
      const entry = fs.readFileSync(path.join(folder, `${program}.xml`), 'utf8');
      const manual = fs.readFileSync(path.join(folder, `${program}.6`), 'utf8');
      return {
        name,
        program,
        flags: flags.trim().split(/\s+/),
        title: /_label="([^"]+)"/.exec(entry)[1],
        nameLine: new RegExp(`^${program} \\\\- (.+)$`, 'm').exec(manual)[1],
      };
    },
  );
}

describe('the cards of the declared savers', { timeout: 90000 }, () => {
  const suite = browserAndServer();
  const savers = declaredSavers();
  const shipped = savers.filter((s) => !s.flags.includes('EXAMPLE'));

  it("are one for each shipped saver, with its folder's words, and none for the example", async () => {
    assert.ok(
      shipped.length >= 2 && shipped.length < savers.length,
      `the list has savers and an example: ${JSON.stringify(savers)}`,
    );
    const page = await watchedPage(await suite.browser.newContext());
    await page.goto(suite.server.url);
    await page.waitForFunction(() => window.w16gallery && window.w16gallery.cards.length > 0);
    const cards = await page.$$eval('#gallery .saver', (all) =>
      all.map((e) => ({
        name: e.dataset.saver,
        title: e.querySelector('h2').textContent,
        label: e.querySelector('.preview canvas').getAttribute('aria-label'),
        summary: e.querySelector('.summary').textContent,
        picture: e.querySelector('[data-action=picture]') !== null,
      })),
    );
    assert.deepEqual(
      cards.map((c) => c.name),
      shipped.map((s) => s.name),
    );
    for (const [i, s] of shipped.entries()) {
      const c = cards[i];
      assert.equal(c.title, s.title, s.name);
      assert.equal(c.label, `${s.title}, running`, s.name);
      // "sludger \- Dripfall, a screen saver that..." shows as "A screen saver that...".
      const rest = s.nameLine.slice(`${s.title}, `.length);
      assert.equal(c.summary, `${rest[0].toUpperCase()}${rest.slice(1)}.`, s.name);
      assert.equal(c.picture, s.flags.includes('PICTURE'), `${s.name}'s picture chooser`);
    }
    // The idle saver's list offers the same savers.
    const choices = await page.$$eval('#idle-saver option', (all) =>
      all.map((o) => [o.value, o.textContent]),
    );
    assert.deepEqual(
      choices,
      shipped.map((s) => [s.name, s.title]),
    );
    // Every card's program loads and runs in its preview.
    await page.waitForFunction(
      () => window.w16gallery.cards.every((c) => c.preview && c.preview.frames > 2),
      null,
      { timeout: 60000 },
    );
    assert.deepEqual(page.problems, []);
    await page.context().close();
  });

  it('leave the example out of what the address can run', async () => {
    const page = await watchedPage(await suite.browser.newContext());
    for (const example of savers.filter((s) => s.flags.includes('EXAMPLE'))) {
      const run = await pageRun(
        page,
        suite.server.url,
        `saver=${example.name}&args=/s&W16_RUN=1000`,
      );
      assert.equal(run.status, 2, example.name);
      assert.match(
        run.message,
        new RegExp(
          `^saver: '${example.name}' is not one of ${shipped.map((s) => s.name).join(', ')}`,
        ),
      );
    }
    await page.context().close();
  });
});
