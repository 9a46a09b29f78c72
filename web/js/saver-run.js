// Runs one of the programs (sludger or loomer, compiled to WebAssembly) in a
// canvas: the page's half of the web backend. The program's waits come here
// (wait), as do its frames (present); the page's input events queue up
// until the program asks for them (nextEvent).
import { KIND } from './event-kinds.js';
import { glScreenOf } from './gl-screen.js';
import { fitCanvas, keepFitted } from './fit.js';
import { TextField } from './text-field.js';
import { DialogMirror } from './dialog-mirror.js';
import { instantiateWith, loading } from './loading.js';

const PROFILE_DIR = '/w16/profile';
const PROFILE_FILE = 'control.ini';
const SNAPSHOT = '/w16/snapshot.png';
export const PROFILE_PATH = `${PROFILE_DIR}/${PROFILE_FILE}`;

let helpFile = null;

// The help file the Change Password dialog opens, shipped beside the page.
function help() {
  if (!helpFile) {
    helpFile = fetch(new URL('control.hlp', document.baseURI))
      .then((r) => (r.ok ? r.arrayBuffer() : null))
      .then(
        (b) => (b ? new Uint8Array(b) : null),
        () => null,
      );
  }
  return helpFile;
}

// A message channel hands the browser a turn without setTimeout's clamping.
const turns = new MessageChannel();
const turnQueue = [];
turns.port1.onmessage = () => {
  const f = turnQueue.shift();
  if (f) f();
};
function nextTurn(f) {
  turnQueue.push(f);
  turns.port2.postMessage(0);
}

// Runs that ask for it (the gallery's previews) hold a frame back a little
// for another such run's frame, so that both go to the screen in one of the
// browser's frames instead of one each: each costs the browser much the
// same whatever it shows. A frame is held at most HOLD_MS, and less than the
// run's own time between frames, so that no frame is lost to the next. A
// run that takes input is never held back.
const HOLD_MS = 40;
let held = null; // {run, timer}
function showTogether(run) {
  const frame = (runs) =>
    requestAnimationFrame(() => {
      for (const r of runs) r.show();
    });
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
  held = {
    run,
    timer: setTimeout(() => {
      held = null;
      frame([run]);
    }, hold),
  };
}

// Page buttons 0, 1, 2 are left, middle, right; the platform's are left, right, middle.
const BUTTON = [0, 2, 1];

class Run {
  constructor(options) {
    this.options = options;
    this.canvas = options.canvas;
    // WebGL draws the screen's own pixels; without it the program makes an
    // RGBA image for the 2D context.
    this.gl = glScreenOf(this.canvas);
    this.ctx = this.gl ? null : this.canvas.getContext('2d');
    // A restored WebGL context starts empty: this run's screen goes up whole.
    if (this.gl) this.gl.onRestored = () => this.redraw();
    this.pixels = null; // where the screen's pixels are (WebGL), as last presented
    this.pixelCopy = null; // their bytes as the last frame left them
    this.queue = [];
    this.frames = 0; // images put on the canvas
    this.presents = 0; // frames the program showed
    this.pendingWake = null;
    this.timer = 0;
    this.image = null;
    this.profileStamp = null; // control.ini's time in the program's files, when last kept or read
    this.profileBase = null; // its bytes then
    this.profileWrites = 0; // merges on their way to the store
    this.profileSaves = 0; // times the program wrote control.ini
    this.listeners = [];
    this.controlList = []; // the active window's controls, as the program last reported them
    this.textField = null;
    this.mirror = null;
    this.stderr = [];
    this.finished = new Promise((resolve) => {
      this.finish = resolve;
    });
    this.box = options.fitTo || this.canvas.parentElement;
    this.stopFitting = this.box ? keepFitted(this.canvas, this.box) : null;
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
    if (ms === 0)
      nextTurn(() => {
        if (this.pendingWake === wake) wake();
      });
    else if (ms > 0) this.timer = setTimeout(wake, ms);
  }

  nextEvent() {
    return this.queue.shift() || null;
  }

  drawsPixels() {
    return !!this.gl;
  }

  // The program's image changed in (x, y, w, h) over its last `frames`
  // frames. It is put on the canvas once a display frame at most.
  present(heap, ptr, width, height, x, y, w, h, frames) {
    this.presents += frames;
    this.source = { heap, ptr, width, height };
    const d = this.damage;
    this.damage = d
      ? {
          x0: Math.min(d.x0, x),
          y0: Math.min(d.y0, y),
          x1: Math.max(d.x1, x + w),
          y1: Math.max(d.y1, y + h),
        }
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
      this.frameInterval =
        this.frameInterval === undefined ? gap : 0.8 * this.frameInterval + 0.2 * gap;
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
    this.gl.upload(
      heap,
      this.pixelCopy ? 0 : p.ptr,
      p.stride,
      p.width,
      p.height,
      p.depth,
      0,
      0,
      p.width,
      p.height,
      0,
    );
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
      if (!document.body.dataset.firstFrameAt)
        document.body.dataset.firstFrameAt = String(Math.round(performance.now()));
      if (this.options.onFirstFrame) this.options.onFirstFrame();
    }
  }

  putImage(d) {
    const { heap, ptr, width, height } = this.source;
    this.resize(width, height);
    // The memory may have grown since, which makes a new buffer.
    const buffer = this.module ? this.module.HEAPU8.buffer : heap.buffer;
    if (!this.image || this.image.data.buffer !== buffer || this.imagePtr !== ptr) {
      this.image = new ImageData(
        new Uint8ClampedArray(buffer, ptr, width * height * 4),
        width,
        height,
      );
      this.imagePtr = ptr;
    }
    this.ctx.putImageData(this.image, 0, 0, d.x0, d.y0, d.x1 - d.x0, d.y1 - d.y0);
  }

  setCursor(visible) {
    this.canvas.style.cursor = visible ? '' : 'none';
  }

  // --- the page's side ------------------------------------------------
  push(event) {
    this.queue.push(event);
    if (this.pendingWake) this.pendingWake();
  }

  fit() {
    fitCanvas(this.canvas, this.box);
  }

  listen(target, type, handler, options) {
    target.addEventListener(type, handler, options);
    this.listeners.push(() => target.removeEventListener(type, handler, options));
  }

  position(e) {
    const r = this.canvas.getBoundingClientRect();
    const x = Math.floor(((e.clientX - r.left) * this.canvas.width) / Math.max(1, r.width));
    const y = Math.floor(((e.clientY - r.top) * this.canvas.height) / Math.max(1, r.height));
    return { x: Math.min(Math.max(x, -32768), 32767), y: Math.min(Math.max(y, -32768), 32767) };
  }

  takeInput() {
    const c = this.canvas;
    c.tabIndex = 0;
    const field = new TextField(this.box, c, (kind, code, key) =>
      this.push({ kind: KIND[kind], code, key, ctrl: false }),
    );
    this.textField = field;
    this.listeners.push(() => field.remove());
    const key = (kind) => (e) => {
      // What an on-screen keyboard types without a key of its own comes
      // through the text field's text instead (text-field.js).
      if (e.isComposing || e.keyCode === 229 || e.key === 'Unidentified') return;
      // The program has the keyboard, as a native program has it.
      e.preventDefault();
      this.push({ kind, code: e.code, key: e.key, ctrl: e.ctrlKey });
    };
    // The canvas, the text field and the dialog's accessible copy are one
    // to the program: the keyboard leaves it only when it leaves them all.
    const click = (x, y) => {
      this.push({ kind: KIND.move, x, y });
      this.push({ kind: KIND.down, button: 0, x, y });
      this.push({ kind: KIND.up, button: 0, x, y });
    };
    const adopt = (target) => {
      this.listen(target, 'keydown', key(KIND.keydown));
      this.listen(target, 'keyup', key(KIND.keyup));
      this.listen(target, 'blur', (e) => {
        if (!ours(e.relatedTarget)) this.push({ kind: KIND.deactivate });
      });
      this.listen(target, 'focus', (e) => {
        if (!ours(e.relatedTarget)) this.push({ kind: KIND.activate });
      });
    };
    const mirror = new DialogMirror(this.box, field, click, adopt);
    this.mirror = mirror;
    this.listeners.push(() => mirror.remove());
    const ours = (element) =>
      !!element && (element === c || field.has(element) || mirror.has(element));
    field.isOurs = ours;
    adopt(c);
    adopt(field.field);
    this.listen(c, 'pointermove', (e) => this.push({ kind: KIND.move, ...this.position(e) }));
    this.listen(c, 'pointerdown', (e) => {
      e.preventDefault();
      const at = this.position(e);
      // A tap on an edit field focuses the text field within the tap, as a
      // phone shows its keyboard only then.
      if (!field.focusAt(this.controlList, at.x, at.y)) c.focus();
      if (e.button > 2) return;
      c.setPointerCapture(e.pointerId);
      this.push({ kind: KIND.down, button: BUTTON[e.button], ...at });
    });
    this.listen(c, 'pointerup', (e) => {
      if (e.button > 2) return;
      this.push({ kind: KIND.up, button: BUTTON[e.button], ...this.position(e) });
    });
    this.listen(c, 'contextmenu', (e) => e.preventDefault());
    c.focus({ preventScroll: true });
  }

  // The program's report of its active window's controls (ControlState in
  // platform/core/backend.h), after each change.
  controls(list) {
    this.controlList = list;
    if (this.textField)
      this.textField.follow(list.find((c) => c.kind === 'edit' && c.focused) || null);
    if (this.mirror) this.mirror.update(list);
  }

  // The program's active top-level window: {caption, framed}, or null.
  activeWindow(w) {
    this.activeTop = w;
    if (this.mirror) this.mirror.activeWindow(w);
  }

  // Keeps control.ini in the store whenever the program has written it:
  // what it changed since it last read the file is merged into the file as
  // stored now, and the merged file is what it reads from then on, as a
  // native program reads the file afresh each time.
  keepProfile() {
    const store = this.options.store;
    if (!store || !this.module) return;
    const stamp = this.profileStampNow();
    if (stamp === null || stamp === this.profileStamp) return;
    this.profileStamp = stamp;
    const mine = this.module.FS.readFile(PROFILE_PATH);
    const base = this.profileBase;
    this.profileBase = mine;
    ++this.profileWrites;
    ++this.profileSaves;
    store.update(PROFILE_FILE, base, mine).then((merged) => {
      --this.profileWrites;
      if (merged) this.takeProfile(merged, stamp);
    });
  }

  // Puts the stored file in the program's place, unless the program has
  // written its own since `stamp` (that write is on its way to the store).
  takeProfile(bytes, stamp) {
    if (this.done || this.profileStampNow() !== stamp) return;
    this.module.FS.writeFile(PROFILE_PATH, bytes);
    this.profileBase = bytes;
    this.profileStamp = this.profileStampNow();
  }

  // Another tab wrote the file: read afresh, when nothing of ours is on its way.
  async profileChanged() {
    const stamp = this.profileStamp;
    if (this.done || this.profileWrites || this.profileStampNow() !== stamp) return;
    const bytes = await this.options.store.load(PROFILE_FILE);
    if (bytes && !this.profileWrites) this.takeProfile(bytes, stamp);
  }

  profileStampNow() {
    try {
      return this.module.FS.stat(PROFILE_PATH).mtime.getTime();
    } catch (e) {
      return null;
    }
  }

  stop() {
    if (!this.done) this.push({ kind: KIND.close });
  }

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
    if (this.stopListening) this.stopListening();
    if (this.stopFitting) this.stopFitting();
    let snapshot = null;
    try {
      snapshot = this.module && this.options.snapshot ? this.module.FS.readFile(SNAPSHOT) : null;
    } catch (e) {
      /* none */
    }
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
  const { factory: create, wasm } = await loading(options.program).promise;
  const files = { ...(options.files || {}) };
  const stored = options.store ? await options.store.load(PROFILE_FILE) : null;
  // A link's settings are the program's to show, not yet the store's: what
  // the program writes is merged against what is stored, so OK keeps them.
  const profile = options.profileEdit ? options.profileEdit(stored) : stored;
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
    instantiateWasm: instantiateWith(wasm),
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
  run.profileStamp = run.profileStampNow();
  run.profileBase = stored;
  if (options.store)
    run.stopListening = options.store.onChange((name) => {
      if (name === PROFILE_FILE) run.profileChanged();
    });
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
