// control.ini as the platform reads and writes it (platform/kernel/
// profile_file.h), for the page to merge one program's changes into the file
// as it is stored now: held as its lines, each keeping its bytes and ending,
// so that a merge rewrites only the lines whose keys changed. The text is
// the file's bytes one character a byte (code page 1252 as Latin-1).
const BLANKS = ' \t\r\v\f';
const BOM = '\xEF\xBB\xBF';

function foldCase(c) {
  if (c >= 0x61 && c <= 0x7a) return c - 32;
  if (c >= 0xe0 && c <= 0xfe && c !== 0xf7) return c - 32;
  return { 0x9a: 0x8a, 0x9c: 0x8c, 0x9e: 0x8e, 0xff: 0x9f }[c] ?? c;
}

export function namesEqual(a, b) {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; ++i)
    if (foldCase(a.charCodeAt(i)) !== foldCase(b.charCodeAt(i))) return false;
  return true;
}

function trimmedRange(text, begin, end) {
  while (begin < end && BLANKS.includes(text[begin])) ++begin;
  while (end > begin && BLANKS.includes(text[end - 1])) --end;
  return [begin, end];
}

function classify(line, first) {
  const text = line.text;
  const start = first && text.startsWith(BOM) ? BOM.length : 0;
  const [begin, end] = trimmedRange(text, start, text.length);
  line.kind = 'other';
  line.name = '';
  if (begin === end) {
    line.kind = 'blank';
  } else if (text[begin] === '[') {
    const close = text.indexOf(']', begin);
    if (close !== -1 && close < end) {
      line.kind = 'section';
      const [b, e] = trimmedRange(text, begin + 1, close);
      line.name = text.slice(b, e);
    }
  } else if (text[begin] !== ';') {
    const equals = text.indexOf('=', begin);
    if (equals !== -1 && equals < end) {
      line.kind = 'key';
      const [b, e] = trimmedRange(text, begin, equals);
      line.name = text.slice(b, e);
      [line.valueBegin, line.valueEnd] = trimmedRange(text, equals + 1, end);
    }
  }
}

export class ProfileFile {
  constructor(text = '') {
    this.lines = [];
    let pos = 0;
    while (pos < text.length) {
      const newline = text.indexOf('\n', pos);
      const line = { text: '', ending: '' };
      if (newline === -1) {
        line.text = text.slice(pos);
        pos = text.length;
      } else {
        const crlf = newline > pos && text[newline - 1] === '\r';
        line.text = text.slice(pos, newline - (crlf ? 1 : 0));
        line.ending = crlf ? '\r\n' : '\n';
        pos = newline + 1;
      }
      classify(line, this.lines.length === 0);
      this.lines.push(line);
    }
  }

  static fromBytes(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return new ProfileFile(text);
  }

  text() {
    return this.lines.map((l) => l.text + l.ending).join('');
  }
  bytes() {
    return Uint8Array.from(this.text(), (c) => c.charCodeAt(0));
  }

  findSection(section) {
    return this.lines.findIndex((l) => l.kind === 'section' && namesEqual(l.name, section));
  }

  sectionEnd(header) {
    let i = header + 1;
    while (i < this.lines.length && this.lines[i].kind !== 'section') ++i;
    return i;
  }

  // The value of the first matching key of the first matching section, or undefined.
  value(section, key) {
    const header = this.findSection(section);
    if (header < 0) return undefined;
    for (let i = header + 1, end = this.sectionEnd(header); i < end; ++i) {
      const l = this.lines[i];
      if (l.kind === 'key' && namesEqual(l.name, key))
        return l.text.slice(l.valueBegin, l.valueEnd);
    }
    return undefined;
  }

  // Section names and, for one section, key names: each once, in file order.
  sectionNames() {
    return unique(this.lines.filter((l) => l.kind === 'section').map((l) => l.name));
  }
  keyNames(section) {
    const header = this.findSection(section);
    if (header < 0) return [];
    return unique(
      this.lines
        .slice(header + 1, this.sectionEnd(header))
        .filter((l) => l.kind === 'key')
        .map((l) => l.name),
    );
  }

  setValue(section, key, value) {
    const header = this.findSection(section);
    if (header < 0) {
      if (this.lines.length && this.lines[this.lines.length - 1].kind !== 'blank')
        this.insertLine(this.lines.length, '');
      this.insertLine(this.lines.length, `[${section}]`);
      this.insertLine(this.lines.length, `${key}=${value}`);
      return;
    }
    let lastKey = header;
    for (let i = header + 1, end = this.sectionEnd(header); i < end; ++i) {
      const l = this.lines[i];
      if (l.kind !== 'key') continue;
      if (namesEqual(l.name, key)) {
        l.text = l.text.slice(0, l.valueBegin) + value + l.text.slice(l.valueEnd);
        classify(l, i === 0);
        return;
      }
      lastKey = i;
    }
    this.insertLine(lastKey + 1, `${key}=${value}`);
  }

  removeKey(section, key) {
    const header = this.findSection(section);
    if (header < 0) return;
    for (let i = this.sectionEnd(header); i-- > header + 1;) {
      if (this.lines[i].kind === 'key' && namesEqual(this.lines[i].name, key))
        this.eraseLines(i, i + 1);
    }
  }

  removeSection(section) {
    for (let header; (header = this.findSection(section)) >= 0;)
      this.eraseLines(header, this.sectionEnd(header));
  }

  lineEnding() {
    let crlf = 0,
      lf = 0;
    for (const l of this.lines) {
      if (l.ending === '\r\n') ++crlf;
      if (l.ending === '\n') ++lf;
    }
    return crlf > lf ? '\r\n' : '\n';
  }

  insertLine(at, text) {
    const line = { text, ending: this.lineEnding() };
    if (at > 0 && this.lines[at - 1].ending === '')
      [line.ending, this.lines[at - 1].ending] = ['', line.ending];
    classify(line, at === 0);
    this.lines.splice(at, 0, line);
  }

  eraseLines(begin, end) {
    if (end === this.lines.length && begin > 0 && this.lines[end - 1].ending === '')
      this.lines[begin - 1].ending = '';
    this.lines.splice(begin, end - begin);
  }
}

function unique(names) {
  const out = [];
  for (const n of names) if (!out.some((o) => namesEqual(o, n))) out.push(n);
  return out;
}

// What a program changed from `base` (the file as it read it) to `mine`,
// key by key, made again on `stored` (the file as it is now, which other
// tabs may have written since): a key the program set or removed is set or
// removed there, a section it removed goes, and every other line of
// `stored` stays as it is. Gives the merged file.
export function mergeChanges(base, mine, stored) {
  const merged = stored;
  const sections = unique([...base.sectionNames(), ...mine.sectionNames()]);
  for (const section of sections) {
    if (base.findSection(section) >= 0 && mine.findSection(section) < 0) {
      merged.removeSection(section);
      continue;
    }
    for (const key of unique([...base.keyNames(section), ...mine.keyNames(section)])) {
      const was = base.value(section, key);
      const now = mine.value(section, key);
      if (was === now) continue;
      if (now === undefined) merged.removeKey(section, key);
      else merged.setValue(section, key, now);
    }
  }
  return merged;
}
