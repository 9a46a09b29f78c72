// A saver run in full screen, made once the browser has granted it. Where
// the browser lets the page have the Esc key (Keyboard Lock), Esc reaches
// the saver as it does natively. Where the browser leaves full screen all
// the same (Esc held down, a browser without Keyboard Lock, any other way
// out), the saver is woken as by a key: without a password it ends; with
// one it goes on over the page and asks for it, ending only on the right one.
export class FullScreenRun {
  constructor() {
    this.run = null;
    this.left = false;
    this.onChange = () => {
      if (document.fullscreenElement || this.left) return;
      this.left = true;
      if (this.run) this.wokenOutOfFullScreen();
    };
    document.addEventListener('fullscreenchange', this.onChange);
    if (navigator.keyboard && navigator.keyboard.lock) navigator.keyboard.lock(['Escape']).catch(() => {});
  }

  attach(run, canvas, box) {
    this.run = run;
    this.canvas = canvas;
    this.box = box;
    if (this.left) this.wokenOutOfFullScreen();
  }

  wokenOutOfFullScreen() {
    // The canvas outlives the run: its size as it was comes back at the end.
    this.style = { width: this.canvas.style.width, height: this.canvas.style.height };
    this.refit = () => shrinkToFit(this.canvas, this.box);
    window.addEventListener('resize', this.refit);
    this.refit();
    this.run.wake();
  }

  async leave() {
    document.removeEventListener('fullscreenchange', this.onChange);
    if (this.refit) {
      window.removeEventListener('resize', this.refit);
      Object.assign(this.canvas.style, this.style);
    }
    if (navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
    if (document.fullscreenElement) await document.exitFullscreen().catch(() => {});
  }
}

// Out of full screen the page may be smaller than the saver's screen: the
// canvas shrinks to fit, keeping its shape, so the password prompt stays in
// view and pointer positions still map onto the screen.
function shrinkToFit(canvas, box) {
  if (!canvas.width || !canvas.height) return;
  const scale = Math.min(1, box.clientWidth / canvas.width, box.clientHeight / canvas.height);
  canvas.style.width = `${canvas.width * scale}px`;
  canvas.style.height = `${canvas.height * scale}px`;
}
