// An accessible copy of the emulated dialog, for screen readers: a canvas
// is one picture to them. While a framed window is active the copy is a
// role=dialog named by its caption, holding its controls in their order as
// the elements a reader knows (buttons, check boxes, text fields, labels,
// groups), with their names and states, rebuilt from each of the program's
// reports. It is not drawn. The page's keyboard focus follows the
// program's onto the copy of the control that has it, so a reader says
// what it is, and keys pressed there go to the program as the canvas's do;
// a reader's own activation of a copy (a click without a key) clicks the
// emulated control.
import { decodeText } from './text-field.js';

// A control's text without its mnemonic marks: "&Speed:" is "Speed:".
function plain(text) {
  return decodeText(text).replace(/&(.)/g, '$1').replace(/&$/, '');
}

// The label that names an edit field: the nearest on its left in its row.
function labelOf(edit, controls) {
  let best = null;
  for (const c of controls) {
    const middle = (c.top + c.bottom) / 2;
    if (c.kind !== 'label' || c.right > edit.left + 2 || middle < edit.top || middle > edit.bottom)
      continue;
    if (!best || c.right > best.right) best = c;
  }
  return best ? plain(best.text) : null;
}

export class DialogMirror {
  // click(x, y): a click of the program's screen; adopt(element): the
  // element takes keys for the program (saver-run.js).
  constructor(box, textField, click, adopt) {
    this.textField = textField;
    this.click = click;
    this.adopt = adopt;
    const root = document.createElement('div');
    root.className = 'w16-mirror';
    root.hidden = true;
    box.appendChild(root);
    this.root = root;
    this.window = null;
    this.controls = [];
    this.elements = new Map(); // control id -> {kind, element, control}
  }

  remove() {
    this.root.remove();
  }

  activeWindow(w) {
    this.window = w;
    this.render();
  }

  update(controls) {
    this.controls = controls;
    this.render();
  }

  has(element) {
    return this.root.contains(element);
  }

  render() {
    const root = this.root;
    const w = this.window;
    root.hidden = !(w && w.framed);
    const wanted = root.hidden ? [] : this.controls;
    if (root.hidden) root.removeAttribute('role');
    else {
      root.setAttribute('role', 'dialog');
      root.setAttribute('aria-modal', 'true');
      root.setAttribute('aria-label', decodeText(w.caption));
    }
    // Copies are kept and updated, not made again: the one with the
    // keyboard would lose it, and the program would hear it leave.
    const ids = new Set(wanted.map((c) => c.id));
    for (const [id, entry] of this.elements) {
      if (ids.has(id)) continue;
      if (entry.element === document.activeElement) this.canvas().focus({ preventScroll: true });
      entry.element.remove();
      this.elements.delete(id);
    }
    let label = null; // the label just before, which names the field after it
    let previous = null;
    for (const c of wanted) {
      let entry = this.elements.get(c.id);
      if (!entry || entry.kind !== c.kind) {
        entry?.element.remove();
        entry = { kind: c.kind, element: this.copyOf(c) };
        this.elements.set(c.id, entry);
      }
      entry.control = c;
      this.refresh(entry.element, c, c.kind === 'edit' ? labelOf(c, wanted) || label : label);
      label = c.kind === 'label' ? plain(c.text) : null;
      // In the controls' order; moved only when out of it.
      const after = previous ? previous.nextSibling : root.firstChild;
      if (after !== entry.element) root.insertBefore(entry.element, after);
      previous = entry.element;
    }
    const edit = wanted.find((c) => c.kind === 'edit' && c.focused);
    this.textField.label(
      edit ? this.elements.get(edit.id).element.getAttribute('aria-label') : null,
    );
    if (edit) root.setAttribute('aria-owns', this.textField.field.id);
    else root.removeAttribute('aria-owns');
    const focused = wanted.find((c) => c.focused && c.kind !== 'edit');
    const target = focused ? this.elements.get(focused.id).element : null;
    // The keyboard follows the program's focus, unless the page's focus is elsewhere.
    const ours =
      this.has(document.activeElement) ||
      document.activeElement === this.canvas() ||
      this.textField.has(document.activeElement);
    if (target && ours && document.activeElement !== target) target.focus({ preventScroll: true });
  }

  refresh(element, c, label) {
    switch (c.kind) {
      case 'label':
        element.textContent = plain(c.text);
        break;
      case 'group':
        element.setAttribute('aria-label', plain(c.text));
        break;
      case 'button':
        element.textContent = plain(c.text);
        break;
      case 'checkbox':
        element.checked = c.checked === 1;
        element.indeterminate = c.checked === 2;
        element.setAttribute('aria-label', plain(c.text));
        break;
      case 'edit':
        element.type = c.password ? 'password' : 'text';
        element.value = c.password ? '' : decodeText(c.text);
        if (label) element.setAttribute('aria-label', label.replace(/:$/, ''));
        // The one with the keyboard is the text field itself (text-field.js).
        element.hidden = c.focused;
        break;
      default:
        break;
    }
    if (c.enabled) element.removeAttribute('aria-disabled');
    else element.setAttribute('aria-disabled', 'true');
  }

  canvas() {
    return this.textField.canvas;
  }

  copyOf(c) {
    const centre = () => {
      const now = this.elements.get(c.id)?.control || c;
      this.click(Math.floor((now.left + now.right) / 2), Math.floor((now.top + now.bottom) / 2));
    };
    let element;
    switch (c.kind) {
      case 'label':
        return document.createElement('span');
      case 'group':
        element = document.createElement('div');
        element.setAttribute('role', 'group');
        return element;
      case 'button':
        element = document.createElement('button');
        element.type = 'button';
        break;
      case 'checkbox':
        element = document.createElement('input');
        element.type = 'checkbox';
        break;
      case 'edit':
        element = document.createElement('input');
        element.readOnly = true; // typing goes through the program; its text comes back in the next report
        // Focused, the program's field takes the keyboard and the text field follows it.
        element.addEventListener('focus', () => centre());
        break;
      default:
        return document.createElement('span');
    }
    element.tabIndex = -1;
    // A reader's activation (the keyboard's own is the program's: its keys
    // are taken before they can click).
    element.addEventListener('click', (e) => {
      e.preventDefault();
      // After the click is over: a check box cancelled puts back its old
      // state then, over the program's answer if that came at once.
      if (c.kind !== 'edit') setTimeout(centre);
    });
    this.adopt(element);
    return element;
  }
}
