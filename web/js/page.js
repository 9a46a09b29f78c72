// The page: both savers side by side in live previews, with full screen,
// their settings dialogs and Dripfall's picture, the saver last used and its
// settings in the address (shared-settings.js); or, with the platform's
// W16_* settings or args in the address, one run with them (url-settings.js).
import { ProfileStore } from './profile-store.js';
import { startRun } from './saver-run.js';
import { urlRun, PROGRAMS } from './url-settings.js';
import { FullScreenRun } from './full-screen.js';
import { pictureFromFile, pictureFromScreen } from './pictures.js';
import { IdleSaver } from './idle-saver.js';
import { ScreenChoice } from './screens.js';
import { startRecording } from './recorder.js';
import { loading } from './loading.js';
import { makeCards, saverChoices } from './cards.js';
import {
  linkTo,
  linkedSettings,
  optionWords,
  storedSettings,
  withSettings,
} from './shared-settings.js';

const message = document.getElementById('w16-message');
function say(text) {
  message.textContent = text;
}

const PREVIEW_SCREEN = '320x240x8';
// A configure run's screen: the page's space in CSS pixels, between the
// least that holds the dialogs (which sit where their templates put them)
// and the 640x480 of a desktop, so that on a phone the dialog is drawn at
// about the page's own text size rather than shrunk with a whole desktop.
const CONFIGURE_SCREEN = { least: [430, 340], most: [640, 480] };
const PICTURE_PATH = '/w16/files/picture.png';
const PROFILE_FILE = 'control.ini';
const HINT_MS = 3000;

async function runFromUrl(store) {
  const single = document.getElementById('single');
  const snapshot = document.getElementById('w16-snapshot');
  single.hidden = false;
  const plan = await urlRun(new URLSearchParams(location.search), document.baseURI);
  const end = (status, png) => {
    if (png) snapshot.src = `data:image/png;base64,${base64(png)}`;
    snapshot.dataset.exit = String(status);
  };
  if (plan.error) {
    say(plan.error);
    end(2, null);
    return;
  }
  const canvas = document.getElementById('w16-canvas');
  // The canvas fits the window (the document's own box is the viewport).
  const run = await startRun({
    ...plan,
    canvas,
    store,
    input: true,
    snapshot: true,
    fitTo: document.documentElement,
  });
  window.w16run = run;
  const { status, snapshot: png, stderr } = await run.finished;
  // The program's messages name a fetched file as the address did, not by
  // its place in the program's own files.
  let words = stderr;
  for (const [path, name] of Object.entries(plan.names)) words = words.split(path).join(name);
  if (words) say(words);
  end(status, png);
}

function base64(bytes) {
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000)
    text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return btoa(text);
}

// --- the gallery --------------------------------------------------------

class SaverCard {
  constructor(element, store, gallery) {
    this.element = element;
    this.store = store;
    this.gallery = gallery;
    this.name = element.dataset.saver;
    this.program = PROGRAMS[this.name];
    this.canvas = element.querySelector('.preview canvas');
    this.picture = null; // PNG bytes Dripfall starts from; null: the built-in picture
    this.preview = null;
    this.linked = null; // {option: value} from the link the page was opened with
    this.linkNote = element.querySelector('.linked');
    this.linkNote
      .querySelector('button')
      .addEventListener('click', () => gallery.useOwnSettings(this));
    element
      .querySelector('[data-action=link]')
      .addEventListener('click', () => gallery.copyLink(this));
    this.recording = null;
    this.recordButton = element.querySelector('[data-action=record]');
    this.recordButton.addEventListener('click', () =>
      this.recording ? this.stopRecording() : this.record(),
    );
    element
      .querySelector('[data-action=fullscreen]')
      .addEventListener('click', () => gallery.fullScreen(this));
    element
      .querySelector('[data-action=configure]')
      .addEventListener('click', () => gallery.configure(this));
    const select = element.querySelector('[data-action=picture]');
    if (select) this.wirePicture(select);
    this.showLoading();
  }

  // Over the preview, how far the program has loaded, until it shows its
  // first frame; the buttons that need it say so until then.
  showLoading() {
    const note = document.createElement('p');
    note.className = 'loading';
    this.canvas.parentElement.appendChild(note);
    this.loadingNote = note;
    const title = this.title();
    const buttons = this.element.querySelectorAll(
      '[data-action=fullscreen], [data-action=configure]',
    );
    let stop = null;
    stop = loading(this.program).watch((l) => {
      const percent = l.percent();
      if (l.error) note.textContent = `${title} could not be loaded: ${l.error.message}.`;
      else if (!l.ready)
        note.textContent = `Loading ${title}… ${percent === null ? `${Math.round(l.loaded / 1024)} KB` : `${percent} %`}`;
      else note.textContent = `Starting ${title}…`;
      for (const b of buttons) b.setAttribute('aria-disabled', String(!l.ready));
      if ((l.ready || l.error) && stop) stop();
    });
  }

  // Why this saver cannot run yet, or null when it can.
  notReady() {
    const l = loading(this.program);
    if (l.ready) return null;
    if (l.error)
      return `${this.title()} could not be loaded: ${l.error.message}. Reload the page to try again.`;
    const percent = l.percent();
    return (
      `${this.title()} is still loading${percent === null ? '' : ` (${percent} %)`}; ` +
      'its buttons work as soon as it has loaded.'
    );
  }

  title() {
    return this.element.querySelector('h2').textContent;
  }
  files() {
    return this.picture ? { [PICTURE_PATH]: this.picture } : {};
  }
  pictureEnv() {
    return this.picture ? { W16_PICTURE: PICTURE_PATH } : {};
  }

  // A switch with the link's settings as options: they hold for the run.
  args(mode) {
    return [mode, ...optionWords(this.linked || {})].join(' ');
  }

  // The configure dialog opens on the link's settings; OK keeps them.
  profileEdit() {
    return this.linked ? (bytes) => withSettings(this.name, bytes, this.linked) : null;
  }

  // Records the preview as the person chose, until they stop it.
  record() {
    const kind = this.element.querySelector('[data-action=record-kind]').value;
    try {
      this.recording = startRecording(this.canvas, kind, () => {
        say(`${this.title()}: a GIF is kept to a minute; this one is ready to save.`);
        this.stopRecording();
      });
    } catch (e) {
      say(e.message);
      return;
    }
    this.canvas.w16Recording = true;
    this.recordButton.textContent = 'Stop recording';
    this.recordButton.setAttribute('aria-pressed', 'true');
  }

  async stopRecording() {
    const recording = this.recording;
    if (!recording) return;
    this.recording = null;
    this.canvas.w16Recording = false;
    this.recordButton.textContent = 'Record';
    this.recordButton.setAttribute('aria-pressed', 'false');
    const { blob, extension } = await recording.stop();
    const link = this.element.querySelector('.recording');
    if (link.href) URL.revokeObjectURL(link.href);
    link.href = URL.createObjectURL(blob);
    link.download = `${this.name}.${extension}`;
    link.textContent = `Save ${link.download} (${Math.max(1, Math.round(blob.size / 1024))} KB)`;
    link.hidden = false;
  }

  link(values) {
    this.linked = values;
    this.linkNote.hidden = !values;
  }

  async startPreview() {
    await this.stopPreview();
    let shown;
    const firstFrame = new Promise((resolve) => {
      shown = resolve;
    });
    const run = await startRun({
      program: this.program,
      canvas: this.canvas,
      args: this.args('/s'),
      store: this.store,
      shareFrames: true,
      env: { W16_SCREEN: PREVIEW_SCREEN, ...this.pictureEnv() },
      files: this.files(),
      onFirstFrame: () => {
        this.loadingNote.hidden = true;
        shown({ ok: true });
      },
    });
    this.preview = run;
    run.finished.then(({ status, stderr }) => {
      shown({ ok: false, stderr });
      if (this.preview !== run) return;
      this.preview = null;
      if (status !== 0 && stderr)
        say(`${this.title()}: ${stderr.split(PICTURE_PATH).join('the picture')}`);
    });
    // {ok: true} once the preview shows its first frame; {ok: false, stderr} when it ended before.
    return firstFrame;
  }

  async stopPreview() {
    const run = this.preview;
    this.preview = null;
    if (run) {
      run.stop();
      await run.finished;
    }
  }

  wirePicture(select) {
    const input = this.element.querySelector('input[type=file]');
    let inUse = 'builtin'; // what the list shows once a choice fails or is cancelled
    const use = async (kind, promise) => {
      const before = this.picture;
      try {
        this.picture = await promise;
        say('');
        // The list and the preview keep the picture in use until the program has shown the new one.
        const shown = await this.startPreview();
        if (!shown.ok) throw new Error(shown.stderr.split(PICTURE_PATH).join('the picture'));
        inUse = kind;
      } catch (e) {
        select.value = inUse;
        say(e.message);
        if (this.picture !== before) {
          this.picture = before;
          await this.startPreview();
        }
      }
    };
    // Moving through the closed list with the arrow keys changes its value
    // at each step: a choice that opens a picker waits for Enter there.
    let stepping = false;
    let waiting = false;
    const choose = () => {
      waiting = false;
      if (select.value === 'builtin') use('builtin', Promise.resolve(null));
      else if (select.value === 'file') input.click();
      else if (select.value === 'screen') use('screen', pictureFromScreen());
    };
    select.addEventListener('keydown', (e) => {
      stepping =
        [
          'ArrowUp',
          'ArrowDown',
          'ArrowLeft',
          'ArrowRight',
          'Home',
          'End',
          'PageUp',
          'PageDown',
        ].includes(e.key) && !e.altKey;
      if ((e.key === 'Enter' || e.key === ' ') && waiting) {
        e.preventDefault();
        choose();
      }
    });
    select.addEventListener('pointerdown', () => {
      stepping = false;
    });
    select.addEventListener('change', () => {
      const picker = select.value === 'file' || select.value === 'screen';
      if (stepping && picker) {
        waiting = true;
        say(`Press Enter to choose ${select.selectedOptions[0].textContent.replace(/…$/, '')}.`);
      } else {
        choose();
      }
      stepping = false;
    });
    select.addEventListener('blur', () => {
      if (waiting) {
        waiting = false;
        select.value = inUse;
        say('');
      }
    });
    input.addEventListener('cancel', () => {
      select.value = inUse;
    });
    input.addEventListener('change', () => {
      const file = input.files[0];
      input.value = ''; // so that picking the same file again is a change too
      if (file) use('file', pictureFromFile(file));
      else select.value = inUse;
    });
    this.element.addEventListener('dragover', (e) => {
      e.preventDefault();
      this.element.classList.add('dropping');
    });
    this.element.addEventListener('dragleave', () => this.element.classList.remove('dropping'));
    this.element.addEventListener('drop', (e) => {
      e.preventDefault();
      this.element.classList.remove('dropping');
      const file = e.dataTransfer.files[0];
      if (file) {
        select.value = 'file';
        use('file', pictureFromFile(file));
      }
    });
  }
}

class Gallery {
  constructor(store, link) {
    this.store = store;
    this.overlay = document.getElementById('overlay');
    const savers = makeCards(document.querySelector('#gallery .savers'));
    this.cards = savers.map((e) => new SaverCard(e, store, this));
    this.busy = false;
    this.screens = new ScreenChoice(document.getElementById('screen-choice'));
    this.exitHint = this.overlay.querySelector('.exit-hint');
    if (link) this.open(link);
  }

  // The page opened from a link: its saver chosen, its settings in effect.
  open(link) {
    if (link.problems.length) say(link.problems.join('\n'));
    const card = this.cards.find((c) => c.name === link.saver);
    if (!card) return;
    card.link(link.values);
    this.mark(card);
    card.element.scrollIntoView({ block: 'nearest' });
  }

  mark(card) {
    for (const c of this.cards) {
      c.element.classList.toggle('chosen', c === card);
      if (c === card) c.element.setAttribute('aria-current', 'true');
      else c.element.removeAttribute('aria-current');
    }
  }

  // Puts the saver and the settings it runs with into the address; gives it.
  async choose(card) {
    this.mark(card);
    const values = {
      ...storedSettings(card.name, await this.store.load(PROFILE_FILE)),
      ...(card.linked || {}),
    };
    const url = linkTo(location.href, card.name, values);
    history.replaceState(null, '', url);
    return url;
  }

  async copyLink(card) {
    const url = await this.choose(card);
    try {
      await navigator.clipboard.writeText(url);
      say(`The link to ${card.title()} with these settings is copied, and in the address bar.`);
    } catch (e) {
      say(`The link to ${card.title()} with these settings is in the address bar: ${url}`);
    }
  }

  async useOwnSettings(card) {
    card.link(null);
    await this.choose(card);
    await card.startPreview();
  }

  start() {
    for (const card of this.cards)
      card.startPreview().catch((e) => say(`${card.title()}: ${e.message}`));
  }

  // A run in the overlay, with the keyboard and mouse; previews wait.
  async runInOverlay(card, args, screen, fullScreen) {
    if (this.busy) return;
    // Before its program is here a run would be a black screen that takes no input.
    const notReady = card.notReady();
    if (notReady) {
      say(notReady);
      return;
    }
    this.busy = true;
    // The button that started it has the keyboard back afterwards; the page
    // behind is out of reach (of the keyboard and of screen readers) meanwhile.
    const opener = document.activeElement;
    const gallery = document.getElementById('gallery');
    gallery.inert = true;
    const canvas = this.overlay.querySelector('canvas');
    const box = this.overlay.querySelector('.screen-box');
    this.overlay.hidden = false;
    const full = fullScreen ? await this.enterFullScreen() : null;
    // A recording of a preview ends where the preview stops.
    await Promise.all(this.cards.map((c) => c.stopRecording()));
    await Promise.all(this.cards.map((c) => c.stopPreview()));
    const [w, h] = [box.clientWidth, box.clientHeight].map((n, i) =>
      Math.max(1, screen ? Math.min(screen.most[i], Math.max(screen.least[i], n)) : n),
    );
    const size = `${w}x${h}x8`;
    const run = await startRun({
      program: card.program,
      canvas,
      args: card.args(args),
      store: this.store,
      input: true,
      env: { W16_SCREEN: size, ...card.pictureEnv() },
      files: card.files(),
      fitTo: box,
      profileEdit: args === '/c' ? card.profileEdit() : null,
    });
    window.w16run = run;
    if (full) full.attach(run);
    const { status, stderr } = await run.finished;
    if (full) await full.leave();
    clearTimeout(this.hintTimer);
    this.exitHint.hidden = true;
    this.overlay.hidden = true;
    gallery.inert = false;
    if (opener && opener !== document.body) opener.focus();
    if (status !== 0 && stderr) say(`${card.name}: ${stderr}`);
    await this.store.settled();
    if (this.store.problem) say(`Settings cannot be kept: ${this.store.problem}.`);
    // OK in the dialog stored what it showed: the link's settings are the person's now.
    if (run.profileSaves > 0) card.link(null);
    await this.choose(card);
    this.busy = false;
    document.body.dataset.overlayRuns = String(Number(document.body.dataset.overlayRuns || 0) + 1);
    this.start();
  }

  // Takes the overlay full screen; gives null when the browser refuses.
  async enterFullScreen() {
    try {
      // Asked for at once: the browser grants it only during the click.
      await this.overlay.requestFullscreen(this.screens.options());
    } catch (e) {
      say('Full screen was refused; the saver runs over the page instead.');
      return null;
    }
    await fullScreenSettled();
    this.hintExit();
    return new FullScreenRun();
  }

  // How to get out, said for a few seconds as full screen begins.
  hintExit() {
    clearTimeout(this.hintTimer);
    this.exitHint.hidden = false;
    this.exitHint.classList.remove('gone');
    this.hintTimer = setTimeout(() => this.exitHint.classList.add('gone'), HINT_MS);
  }

  fullScreen(card) {
    return this.runInOverlay(card, '/s', null, true);
  }
  overPage(card) {
    return this.runInOverlay(card, '/s', null, false);
  }
  configure(card) {
    return this.runInOverlay(card, '/c', CONFIGURE_SCREEN, false);
  }
}

// Until the window has grown to the whole screen, for at most a second:
// the browser grants full screen before the window manager has resized its
// window, and the run's screen is made the size the page is at its start.
function fullScreenSettled() {
  const full = () => innerWidth >= screen.width && innerHeight >= screen.height;
  if (full()) return Promise.resolve();
  return new Promise((resolve) => {
    const done = () => {
      clearTimeout(timer);
      removeEventListener('resize', check);
      resolve();
    };
    const check = () => {
      if (full()) done();
    };
    const timer = setTimeout(done, 1000);
    addEventListener('resize', check);
  });
}

async function main() {
  if (typeof WebAssembly !== 'object') {
    say('This browser cannot run WebAssembly, which the savers need.');
    return;
  }
  const store = await ProfileStore.open();
  if (store.problem) say(`Settings cannot be kept: ${store.problem}.`);
  const params = new URLSearchParams(location.search);
  if ([...params.keys()].some((k) => k === 'args' || k.startsWith('W16_'))) {
    await runFromUrl(store);
    return;
  }
  document.getElementById('gallery').hidden = false;
  const gallery = new Gallery(store, linkedSettings(params, Object.keys(PROGRAMS)));
  window.w16gallery = gallery;
  gallery.start();
  saverChoices(document.getElementById('idle-saver'));
  window.w16idle = new IdleSaver(
    document.getElementById('idle-delay'),
    document.getElementById('idle-saver'),
    (name) => gallery.overPage(gallery.cards.find((c) => c.name === name) || gallery.cards[0]),
  );
}

// The service worker (sw.js) keeps the page for offline use and makes it
// installable; registered once the page is up, so that its downloads do not
// delay the first frames.
function keepOffline() {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  const register = () =>
    navigator.serviceWorker.register('sw.js').catch((e) => {
      console.info(`The page will not open offline: ${e.message}`);
    });
  const idle = () =>
    self.requestIdleCallback
      ? requestIdleCallback(register, { timeout: 2000 })
      : setTimeout(register, 500);
  if (document.readyState === 'complete') idle();
  else window.addEventListener('load', idle, { once: true });
}

main().catch((e) => say(`The page failed: ${e.message}`));
keepOffline();
