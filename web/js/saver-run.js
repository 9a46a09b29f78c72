// Runs one of the programs (sludger or loomer, compiled to WebAssembly) in a
// canvas: the page's half of the web backend. The program's waits come here
// (wait), as do its frames (present); the page's input events queue up
// until the program asks for them (nextEvent).
import { glScreenOf } from './gl-screen.js';

const PROFILE_DIR = '/w16/profile';
const PROFILE_FILE = 'control.ini';
const SNAPSHOT = '/w16/snapshot.png';

const factories = {};
let helpFile = null;

// The help file the Change Password dialog opens, shipped beside the page.
function help() {
  if (!helpFile) {
    helpFile = fetch(new URL('control.hlp', document.baseURI))
      .then((r) => (r.ok ? r.arrayBuffer() : null))
      .then((b) => (b ? new Uint8Array(b) : null), () => null);
  }
  return helpFile;
}

// The program's module factory, its script loaded once a page.
function factory(program) {
  if (!factories[program]) {
    factories[program] = new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = new URL(`${program}.js`, document.baseURI).href;
      script.onload = () => resolve(self[`create_${program}`]);
      script.onerror = () => reject(new Error(`${program}.js could not be loaded`));
      document.head.appendChild(script);
    });
  }
  return factories[program];
}

// A message channel hands the browser a turn without setTimeout's clamping.
const turns = new MessageChannel();
const turnQueue = [];
turns.port1.onmessage = () => { const f = turnQueue.shift(); if (f) f(); };
function nextTurn(f) { turnQueue.push(f); turns.port2.postMessage(0); }

// Runs that ask for it (the gallery's previews) hold a frame back a little
// for another such run's frame, so that both go to the screen in one of the
// browser's frames instead of one each: each costs the browser much the
// same whatever it shows. A frame is held at most HOLD_MS, and less than the
// run's own time between frames, so that no frame is lost to the next. A
// run that takes input is never held back.
const HOLD_MS = 40;
let held = null;  // {run, timer}
function showTogether(run) {
  const frame = (runs) => requestAnimationFrame(() => { for (const r of runs) r.show(); });
  if (held) {
    clearTimeout(held.timer);
    frame([held.run, run]);
    held = null;
    return;
  }
  const hold = Math.min(HOLD_MS, 0.75 * run.frameInterval);
  if (!(hold > 0)) {
    frame([run]);
    return;
  }
  held = { run, timer: setTimeout(() => { held = null; frame([run]); }, hold) };
}

const KIND = { move: 1, down: 2, up: 3, keydown: 4, keyup: 5, deactivate: 6, activate: 7, close: 8 };
// Page buttons 0, 1, 2 are left, middle, right; the platform's are left, right, middle.
const BUTTON = [0, 2, 1];

class Run {
  constructor(options) {
    this.options = options;
    this.canvas = options.canvas;
    // WebGL draws the screen's own pixels; without it the program makes an
    // RGBA image for the 2D context.
    this.gl = glScreenOf(this.canvas);
    // Opaque, as the screen is: the browser then composites the canvas
    // without blending it over the page (a tenth to a fifth less in the
    // GPU process at 1920 x 1080, docs/performance.md).
    this.ctx = this.gl ? null : this.canvas.getContext('2d', { alpha: false });
    // A restored WebGL context starts empty: this run's screen goes up whole.
    if (this.gl) this.gl.onRestored = () => this.redraw();
    this.pixels = null;      // where the screen's pixels are (WebGL), as last presented
    this.pixelCopy = null;   // their bytes as the last frame left them
    this.queue = [];
    this.frames = 0;    // images put on the canvas
    this.presents = 0;  // frames the program showed
    this.pendingWake = null;
    this.timer = 0;
    this.image = null;
    this.profileStamp = null;
    this.profileWrites = 0;  // times the program wrote control.ini
    this.listeners = [];
    this.stderr = [];
    this.finished = new Promise((resolve) => { this.finish = resolve; });
    this.watchView();
  }

  // A canvas out of view (a preview scrolled away, or below the fold on a
  // phone) is not drawn: each frame drawn costs the browser a frame of its
  // own, much the same whatever the canvas's size. What changed meanwhile
  // is drawn once it is back in view.
  watchView() {
    this.inView = true;
    if (!self.IntersectionObserver) return;
    this.viewObserver = new IntersectionObserver((entries) => {
      this.inView = entries[entries.length - 1].isIntersecting;
      if (this.inView && this.damage) this.scheduleShow();
    });
    this.viewObserver.observe(this.canvas);
  }

  // --- the program's side ---------------------------------------------
  wait(ms, wakeUp) {
    this.keepProfile();
    const wake = () => {
      this.pendingWake = null;
      clearTimeout(this.timer);
      try {
        wakeUp();
      } catch (e) {
        // The program ended while it was rewound: its exit, not an error.
        if (!(e && e.name === 'ExitStatus')) this.fail(e);
      }
    };
    if (this.queue.length) return wake();
    this.pendingWake = wake;
    if (ms === 0) nextTurn(() => { if (this.pendingWake === wake) wake(); });
    else if (ms > 0) this.timer = setTimeout(wake, ms);
  }

  nextEvent() { return this.queue.shift() || null; }

  drawsPixels() { return !!this.gl; }

  // The program's image changed in (x, y, w, h) over its last `frames`
  // frames. It is put on the canvas once a display frame at most.
  present(heap, ptr, width, height, x, y, w, h, frames) {
    this.presents += frames;
    this.source = { heap, ptr, width, height };
    const d = this.damage;
    this.damage = d ? { x0: Math.min(d.x0, x), y0: Math.min(d.y0, y), x1: Math.max(d.x1, x + w), y1: Math.max(d.y1, y + h) }
                    : { x0: x, y0: y, x1: x + w, y1: y + h };
    this.requestShow();
  }

  // The same for a page that draws with WebGL: the pixels go to the GPU at
  // once (the program's memory moves on), the drawing waits for the frame.
  presentPixels(heap, ptr, stride, width, height, depth, x, y, w, h, palette, frames) {
    this.presents += frames;
    this.pixels = { ptr, stride, width, height, depth };
    this.pixelCopy = null;
    this.resize(width, height);
    this.gl.upload(heap, ptr, stride, width, height, depth, x, y, w, h, palette);
    this.damage = true;
    this.requestShow();
  }

  requestShow() {
    this.noteInterval();
    this.scheduleShow();
  }

  scheduleShow() {
    // A canvas being recorded is drawn in view or not.
    if (this.frameRequested || (!this.inView && !this.canvas.w16Recording)) return;
    this.frameRequested = true;
    if (this.options.shareFrames) showTogether(this);
    else requestAnimationFrame(() => this.show());
  }

  // The time between the program's frames, smoothed: how long one may be held.
  noteInterval() {
    const now = performance.now();
    if (this.lastFrameAt !== undefined) {
      const gap = now - this.lastFrameAt;
      this.frameInterval = this.frameInterval === undefined ? gap : 0.8 * this.frameInterval + 0.2 * gap;
    }
    this.lastFrameAt = now;
  }

  // The program's image is about to be freed (the program is ending): what
  // is not on the canvas yet goes there now, and the memory is not read again.
  release() {
    this.show();
    this.source = null;
    if (!this.pixelCopy) this.lastFrame();
  }

  // The program showed its last frame; what its screen holds from now on is
  // not shown, so a restored WebGL context is given a copy of this one.
  lastFrame() {
    const p = this.pixels;
    if (!p || !this.module) return;
    const bytes = p.stride * (p.height - 1) + p.width * (p.depth === 8 ? 1 : 4);
    this.pixelCopy = this.module.HEAPU8.slice(p.ptr, p.ptr + bytes);
  }

  // The whole screen to the GPU again and on the canvas (WebGL): from the
  // program's memory while it runs, from the copy after its last frame. The
  // palette is the one last sent; a colour that moved since comes with the
  // program's next frame, as do pixels not yet sent.
  redraw() {
    const p = this.pixels;
    if (!p) return;
    const heap = this.pixelCopy || this.module.HEAPU8;
    this.gl.upload(heap, this.pixelCopy ? 0 : p.ptr, p.stride, p.width, p.height, p.depth, 0, 0, p.width, p.height, 0);
    this.gl.draw();
  }

  resize(width, height) {
    if (this.canvas.width === width && this.canvas.height === height) return;
    this.canvas.width = width;
    this.canvas.height = height;
    this.image = null;
    this.fit();
  }

  show() {
    this.frameRequested = false;
    const d = this.damage;
    this.damage = null;
    if (!d) return;
    if (this.gl) {
      if (!this.gl.draw()) return;
    } else {
      if (!this.source) return;
      this.putImage(d);
    }
    // For whatever records the canvas (recorder.js).
    this.canvas.dispatchEvent(new Event('w16-frame'));
    if (this.frames++ === 0) {
      // Since the page began to load: the benchmark's time to first frame.
      if (!document.body.dataset.firstFrameAt) document.body.dataset.firstFrameAt = String(Math.round(performance.now()));
      if (this.options.onFirstFrame) this.options.onFirstFrame();
    }
  }

  putImage(d) {
    const { heap, ptr, width, height } = this.source;
    this.resize(width, height);
    // The memory may have grown since, which makes a new buffer.
    const buffer = this.module ? this.module.HEAPU8.buffer : heap.buffer;
    if (!this.image || this.image.data.buffer !== buffer || this.imagePtr !== ptr) {
      this.image = new ImageData(new Uint8ClampedArray(buffer, ptr, width * height * 4), width, height);
      this.imagePtr = ptr;
    }
    this.ctx.putImageData(this.image, 0, 0, d.x0, d.y0, d.x1 - d.x0, d.y1 - d.y0);
  }

  setCursor(visible) { this.canvas.style.cursor = visible ? '' : 'none'; }

  // --- the page's side ------------------------------------------------
  push(event) {
    this.queue.push(event);
    if (this.pendingWake) this.pendingWake();
  }

  // The canvas grows by whole steps to fill its box, as the X11 window
  // scales a small screen. The steps are the display's own pixels
  // (devicePixelRatio of them to a CSS pixel), so each screen pixel covers
  // the same square of them on any display; the style's image-rendering
  // keeps the scaling nearest-neighbour.
  fit() {
    const box = this.options.fitTo || this.canvas.parentElement;
    if (!box || !this.canvas.width) return;
    const ratio = window.devicePixelRatio || 1;
    const scale = Math.max(1, Math.floor(Math.min(box.clientWidth * ratio / this.canvas.width,
                                                  box.clientHeight * ratio / this.canvas.height)));
    this.canvas.style.width = `${this.canvas.width * scale / ratio}px`;
    this.canvas.style.height = `${this.canvas.height * scale / ratio}px`;
  }

  listen(target, type, handler, options) {
    target.addEventListener(type, handler, options);
    this.listeners.push(() => target.removeEventListener(type, handler, options));
  }

  position(e) {
    const r = this.canvas.getBoundingClientRect();
    const x = Math.floor((e.clientX - r.left) * this.canvas.width / Math.max(1, r.width));
    const y = Math.floor((e.clientY - r.top) * this.canvas.height / Math.max(1, r.height));
    return { x: Math.min(Math.max(x, -32768), 32767), y: Math.min(Math.max(y, -32768), 32767) };
  }

  takeInput() {
    const c = this.canvas;
    c.tabIndex = 0;
    const key = (kind) => (e) => {
      // The program has the keyboard, as a native program has it.
      e.preventDefault();
      this.push({ kind, code: e.code, key: e.key, ctrl: e.ctrlKey });
    };
    this.listen(c, 'keydown', key(KIND.keydown));
    this.listen(c, 'keyup', key(KIND.keyup));
    this.listen(c, 'pointermove', (e) => this.push({ kind: KIND.move, ...this.position(e) }));
    this.listen(c, 'pointerdown', (e) => {
      e.preventDefault();
      c.focus();
      if (e.button > 2) return;
      c.setPointerCapture(e.pointerId);
      this.push({ kind: KIND.down, button: BUTTON[e.button], ...this.position(e) });
    });
    this.listen(c, 'pointerup', (e) => {
      if (e.button > 2) return;
      this.push({ kind: KIND.up, button: BUTTON[e.button], ...this.position(e) });
    });
    this.listen(c, 'contextmenu', (e) => e.preventDefault());
    this.listen(c, 'blur', () => this.push({ kind: KIND.deactivate }));
    this.listen(c, 'focus', () => this.push({ kind: KIND.activate }));
    c.focus({ preventScroll: true });
  }

  // Keeps control.ini in the store whenever the program has written it.
  keepProfile() {
    const store = this.options.store;
    if (!store || !this.module) return;
    const path = `${PROFILE_DIR}/${PROFILE_FILE}`;
    let stamp = null;
    try { stamp = this.module.FS.stat(path).mtime.getTime(); } catch (e) { return; }
    if (stamp === this.profileStamp) return;
    this.profileStamp = stamp;
    ++this.profileWrites;
    store.save(PROFILE_FILE, this.module.FS.readFile(path));
  }

  stop() { if (!this.done) this.push({ kind: KIND.close }); }

  // The person pressed something the browser kept for itself (Esc or F11
  // leaving full screen). The program gets a key press, so its own wake-up
  // decides: it ends, or it asks for the password. Shift means nothing to a
  // dialog, so a password prompt already open stays as it is.
  wake() {
    if (this.done) return;
    this.push({ kind: KIND.keydown, code: 'ShiftLeft', key: 'Shift', ctrl: false });
    this.push({ kind: KIND.keyup, code: 'ShiftLeft', key: 'Shift', ctrl: false });
  }

  ended(status) {
    if (this.done) return;
    this.done = true;
    this.endedAt = performance.now();
    this.status = status;
    this.keepProfile();
    clearTimeout(this.timer);
    if (this.viewObserver) this.viewObserver.disconnect();
    for (const remove of this.listeners) remove();
    let snapshot = null;
    try { snapshot = this.module && this.options.snapshot ? this.module.FS.readFile(SNAPSHOT) : null; } catch (e) { /* none */ }
    this.finish({ status, snapshot, stderr: this.stderr.join('\n') });
  }

  fail(error) {
    this.stderr.push(String(error && error.message ? error.message : error));
    this.ended(1);
  }
}

// Starts a program; returns the run, whose `finished` promise gives the
// exit status, the snapshot's PNG bytes (with options.snapshot) and what
// the program wrote to stderr.
//   program: 'sludger' | 'loomer'; canvas; args: command line string;
//   env: W16_* settings; files: {path: Uint8Array}; store: ProfileStore;
//   input: take the canvas's input; snapshot: write the final screen;
//   profileEdit: control.ini's bytes (or null) to what the program is given;
//   shareFrames: a frame may wait a little for another run's (previews).
export async function startRun(options) {
  const run = new Run(options);
  const create = await factory(options.program);
  const files = { ...(options.files || {}) };
  let profile = options.store ? await options.store.load(PROFILE_FILE) : null;
  if (options.profileEdit) profile = options.profileEdit(profile);
  if (profile) files[`${PROFILE_DIR}/${PROFILE_FILE}`] = profile;
  const helpBytes = await help();
  if (helpBytes) files[`${PROFILE_DIR}/control.hlp`] = helpBytes;
  const env = { ...(options.env || {}), W16_PROFILE_DIR: PROFILE_DIR };
  if (options.snapshot) env.W16_SNAPSHOT = SNAPSHOT;
  // The environment and the files are in place before the C runtime starts,
  // which reads the environment once.
  const prepare = (module) => {
    Object.assign(module.ENV, env);
    module.FS.mkdirTree(PROFILE_DIR);
    for (const [path, bytes] of Object.entries(files)) {
      module.FS.mkdirTree(path.substring(0, path.lastIndexOf('/')) || '/');
      module.FS.writeFile(path, bytes);
    }
  };
  const module = await create({
    w16host: run,
    preRun: [prepare],
    print: (text) => console.log(`${options.program}: ${text}`),
    printErr: (text) => {
      run.stderr.push(text);
      if (options.onStderr) options.onStderr(text);
    },
    onExit: (status) => run.ended(status),
    onAbort: (what) => run.fail(what),
  });
  run.module = module;
  try { run.profileStamp = module.FS.stat(`${PROFILE_DIR}/${PROFILE_FILE}`).mtime.getTime(); } catch (e) { /* none yet */ }
  if (options.input) run.takeInput();
  const args = (options.args || '').split(' ').filter((a, i, all) => a !== '' || all.length > 1);
  nextTurn(() => {
    run.startedAt = performance.now();
    try {
      module.callMain(args);
    } catch (e) {
      if (!(e && e.name === 'ExitStatus')) run.fail(e);
    }
  });
  return run;
}

export const PROFILE_PATH = `${PROFILE_DIR}/${PROFILE_FILE}`;
