// The page as a screen saver's host: after a delay with no input in the
// page, the chosen saver starts over it, as a desktop starts one after its
// delay. Off until the person picks a delay; the choice is kept in this
// browser (localStorage). The saver runs over the page, not full screen:
// the browser grants full screen only on a click or a key.
const KEY = 'w16-idle-saver';
const INPUT = ['pointermove', 'pointerdown', 'keydown', 'wheel', 'touchstart', 'scroll'];

function load() {
  try {
    const kept = JSON.parse(localStorage.getItem(KEY) || 'null');
    if (
      kept &&
      Number.isFinite(kept.delayMs) &&
      kept.delayMs >= 0 &&
      typeof kept.saver === 'string'
    )
      return kept;
  } catch (e) {
    /* storage refused or unreadable: off */
  }
  return { delayMs: 0, saver: 'dripfall' };
}

export class IdleSaver {
  // start(saverName): runs the saver and resolves when it has ended.
  constructor(delaySelect, saverSelect, start) {
    this.start = start;
    this.delaySelect = delaySelect;
    this.saverSelect = saverSelect;
    this.settings = load();
    this.lastInput = performance.now();
    this.timer = 0;
    this.running = false;
    this.show();
    const changed = () => {
      this.settings = { delayMs: Number(delaySelect.value), saver: saverSelect.value };
      try {
        localStorage.setItem(KEY, JSON.stringify(this.settings));
      } catch (e) {
        /* kept for this visit only */
      }
      this.arm();
    };
    delaySelect.addEventListener('change', changed);
    saverSelect.addEventListener('change', changed);
    for (const type of INPUT)
      window.addEventListener(
        type,
        () => {
          this.lastInput = performance.now();
        },
        { capture: true, passive: true },
      );
    document.addEventListener('visibilitychange', () => {
      this.lastInput = performance.now();
      this.arm();
    });
    this.arm();
  }

  // The lists show the kept choice; a delay the list lacks is added to it.
  show() {
    const { delayMs, saver } = this.settings;
    if (![...this.delaySelect.options].some((o) => Number(o.value) === delayMs)) {
      this.delaySelect.add(new Option(`${Math.round(delayMs / 1000)} seconds`, String(delayMs)));
    }
    this.delaySelect.value = String(delayMs);
    if ([...this.saverSelect.options].some((o) => o.value === saver))
      this.saverSelect.value = saver;
  }

  arm() {
    clearTimeout(this.timer);
    this.timer = 0;
    const { delayMs } = this.settings;
    if (!delayMs || this.running || document.hidden) return;
    const left = this.lastInput + delayMs - performance.now();
    this.timer = setTimeout(() => this.due(), Math.max(0, left));
  }

  async due() {
    this.timer = 0;
    if (performance.now() - this.lastInput < this.settings.delayMs) {
      this.arm();
      return;
    }
    this.running = true;
    try {
      await this.start(this.settings.saver);
    } finally {
      this.running = false;
      this.lastInput = performance.now();
      this.arm();
    }
  }
}
