// A real text field for the emulated edit field that has the keyboard, so
// that a phone or tablet brings up its on-screen keyboard: a canvas is not
// editable, and a touch device shows its keyboard only for a focused field.
// The field is invisible, lies over the emulated one (so the browser keeps
// that part of the screen in view above the keyboard), holds the same text
// and selection, and turns what is typed into it into the key presses that
// type the same into the emulated field. Keys that come as key events (a
// hardware keyboard, Enter, Backspace) go to the program as the canvas's
// keys do; what an on-screen keyboard inserts without one (keyCode 229,
// "Unidentified", composition) is found by comparing the field's text
// before and after.
const cp1252 = new TextDecoder('windows-1252');
let fields = 0;

// The control's text as the person's characters (it comes as code page 1252 bytes).
export function decodeText(text) {
  return cp1252.decode(Uint8Array.from(text, (c) => c.charCodeAt(0) & 255));
}

// The key event that types one character.
function keyFor(ch) {
  const upper = ch.toUpperCase();
  let code = '';
  if (upper >= 'A' && upper <= 'Z' && upper.length === 1) code = `Key${upper}`;
  else if (ch >= '0' && ch <= '9') code = `Digit${ch}`;
  else if (ch === ' ') code = 'Space';
  return { code, key: ch };
}

export class TextField {
  // send(kind, code, key) gives the program a key down ('keydown') or up ('keyup').
  constructor(box, canvas, send) {
    this.canvas = canvas;
    this.send = send;
    this.edit = null; // the emulated field it follows, or null
    const field = document.createElement('input');
    field.className = 'w16-text-field';
    for (const [k, v] of Object.entries({
      autocomplete: 'off',
      autocapitalize: 'off',
      autocorrect: 'off',
      spellcheck: 'false',
      enterkeyhint: 'done',
      tabindex: '-1',
    }))
      field.setAttribute(k, v);
    field.id = `w16-text-field-${++fields}`;
    field.setAttribute('aria-hidden', 'true');
    box.appendChild(field);
    this.field = field;
    field.addEventListener('input', () => this.typed());
  }

  remove() {
    this.field.remove();
  }

  // Its name for a screen reader: the emulated field's label (dialog-mirror.js).
  label(name) {
    if (name) this.field.setAttribute('aria-label', name);
    else this.field.removeAttribute('aria-label');
    // Without an emulated field to stand for, it is nothing to a reader.
    if (this.edit) this.field.removeAttribute('aria-hidden');
    else this.field.setAttribute('aria-hidden', 'true');
  }

  // The emulated field that has the keyboard now (from the program's report), or null.
  follow(edit) {
    const field = this.field;
    this.edit = edit;
    if (!edit) {
      if (document.activeElement === field) this.canvas.focus({ preventScroll: true });
      return;
    }
    field.type = edit.password ? 'password' : 'text';
    const text = decodeText(edit.text);
    if (field.value !== text) field.value = text;
    this.place(edit);
    if (
      document.activeElement === this.canvas ||
      (this.isOurs && this.isOurs(document.activeElement))
    ) {
      field.focus({ preventScroll: true });
    }
    if (document.activeElement === field) {
      try {
        field.setSelectionRange(edit.selectionStart, edit.selectionEnd);
      } catch (e) {
        /* a type without selection */
      }
    }
    this.shown = text;
  }

  // Over the emulated field, through the canvas's scaling.
  place(edit) {
    const r = this.canvas.getBoundingClientRect();
    const scale = r.width / Math.max(1, this.canvas.width);
    Object.assign(this.field.style, {
      left: `${r.left + edit.left * scale}px`,
      top: `${r.top + edit.top * scale}px`,
      width: `${Math.max(1, (edit.right - edit.left) * scale)}px`,
      height: `${Math.max(1, (edit.bottom - edit.top) * scale)}px`,
    });
  }

  // Focuses the field when the point (screen pixels) is on an emulated
  // field, so that a tap brings the keyboard up at once; true if it did.
  focusAt(controls, x, y) {
    const hit = controls.find(
      (c) =>
        c.kind === 'edit' && c.enabled && x >= c.left && x < c.right && y >= c.top && y < c.bottom,
    );
    if (!hit && !this.edit) return false;
    this.field.focus({ preventScroll: true });
    return true;
  }

  has(element) {
    return element === this.field;
  }

  // What the field holds now against what it held: the change, as key
  // presses at the caret.
  typed() {
    const before = this.shown ?? '';
    const after = this.field.value;
    if (before === after) return;
    let start = 0;
    while (start < before.length && start < after.length && before[start] === after[start]) ++start;
    let end = 0;
    while (
      end < before.length - start &&
      end < after.length - start &&
      before[before.length - 1 - end] === after[after.length - 1 - end]
    )
      ++end;
    for (let i = 0; i < before.length - start - end; ++i) this.press('Backspace', 'Backspace');
    for (const ch of after.slice(start, after.length - end)) {
      const { code, key } = keyFor(ch);
      this.press(code, key);
    }
    this.shown = after;
  }

  press(code, key) {
    this.send('keydown', code, key);
    this.send('keyup', code, key);
  }
}
