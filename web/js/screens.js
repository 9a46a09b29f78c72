// Full screen on the screen the person chooses, where the browser tells
// the page of its screens (the Window Management API). The list offers "the
// screen this window is on" until the person opens it; only then does the
// page ask for the screens (the browser may ask the person first), and
// their list follows screens as they come and go.
export class ScreenChoice {
  constructor(select) {
    this.select = select;
    this.details = null;
    this.row = select.closest('.screens');
    if (!self.getScreenDetails) return; // this browser: full screen where the window is
    this.row.hidden = false;
    const ask = () => this.ask();
    select.addEventListener('pointerdown', ask, { once: true });
    select.addEventListener('keydown', ask, { once: true });
    select.addEventListener('focus', ask, { once: true });
  }

  async ask() {
    if (this.details) return;
    try {
      this.details = await getScreenDetails();
    } catch (e) {
      this.row.querySelector('.screens-note').textContent =
        'The browser did not list the screens; full screen is where the window is.';
      return;
    }
    this.details.addEventListener('screenschange', () => this.fill());
    this.fill();
  }

  fill() {
    const chosen = this.select.value;
    this.select.length = 1;
    this.details.screens.forEach((s, i) => {
      const name = s.label || `Screen ${i + 1}`;
      this.select.add(
        new Option(`${name}, ${s.width} x ${s.height}${s.isPrimary ? ' (main)' : ''}`, String(i)),
      );
    });
    if ([...this.select.options].some((o) => o.value === chosen)) this.select.value = chosen;
  }

  // What requestFullscreen is given: the chosen screen, if any.
  options() {
    const i = this.select.value;
    const screen = this.details && i !== '' ? this.details.screens[Number(i)] : null;
    return screen ? { screen } : {};
  }
}
