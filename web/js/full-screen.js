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
    if (navigator.keyboard && navigator.keyboard.lock)
      navigator.keyboard.lock(['Escape']).catch(() => {});
  }

  attach(run) {
    this.run = run;
    if (this.left) this.wokenOutOfFullScreen();
  }

  // The canvas fits the page it is left on by itself (fit.js).
  wokenOutOfFullScreen() {
    this.run.wake();
  }

  async leave() {
    document.removeEventListener('fullscreenchange', this.onChange);
    if (navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
    if (document.fullscreenElement) await document.exitFullscreen().catch(() => {});
  }
}
