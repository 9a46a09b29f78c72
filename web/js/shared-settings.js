// A saver and its settings in the page's address, so that a link shares
// them: ?saver=lumiweave&speed=20&ribbon-width=5. The names are the
// programs' own setting options (--speed, --no-melt; host/saver_options.cpp),
// which is how a run is given them: for that run only, never written to
// control.ini. The table mirrors the savers' settings tables
// (savers/*/settings.cpp): its key in the saver's section, its default and
// the highest value its option takes. Password protection is no setting a
// link may carry.
export const SETTINGS = {
  dripfall: {
    section: 'ScreenSaver.Dripfall',
    options: [
      { option: 'speed', key: 'speed', defaultValue: 50, highest: 9999 },
      { option: 'block-width', key: 'BlockWidth', defaultValue: 150, highest: 65535 },
      { option: 'block-height', key: 'BlockHeight', defaultValue: 50, highest: 65535 },
      { option: 'wobble', key: 'Wobble', defaultValue: 1, check: true },
      { option: 'melt', key: 'Melt', defaultValue: 1, check: true },
      { option: 'quarter', key: 'Quarter', defaultValue: 1, check: true },
      { option: 'vertical-split', key: 'Vertical', defaultValue: 1, check: true },
      { option: 'horizontal-split', key: 'Horizontal', defaultValue: 1, check: true },
    ],
  },
  lumiweave: {
    section: 'ScreenSaver.Lumiweave',
    options: [
      { option: 'speed', key: 'Speed', defaultValue: 50, highest: 65535 },
      { option: 'ribbon-width', key: 'RibbonWidth', defaultValue: 3, highest: 65535 },
    ],
  },
};

// The page's own choices in the address, beside the settings.
const PAGE_PARAMS = ['saver', 'canvas'];

const DISPLAY_NAMES = { dripfall: 'Dripfall', lumiweave: 'Lumiweave' };

// A saver this page has that the table above does not list yet (a new one)
// shares itself alone: no setting goes into its link, and its stored
// settings are its own.
const NO_SETTINGS = { section: null, options: [] };
const tableOf = (saver) => SETTINGS[saver] || NO_SETTINGS;
const nameOf = (saver) => DISPLAY_NAMES[saver] || saver;

// A value as the address gives it: digits only, 0 to highest (0 or 1 for a
// check box); null when it is not one.
function parseValue(setting, text) {
  if (!/^[0-9]{1,5}$/.test(text)) return null;
  const value = Number(text);
  const highest = setting.check ? 1 : setting.highest;
  return value <= highest ? value : null;
}

// What the address asks of the gallery: {saver, values: {option: number},
// problems: [sentence]}, or null when it names no saver. A setting the
// saver does not have or a value it cannot take is left out, with a
// sentence that says so; the saver's own setting holds instead. `savers`
// names the savers the page has.
export function linkedSettings(params, savers = Object.keys(SETTINGS)) {
  if (!params.has('saver')) return null;
  const saver = params.get('saver');
  const table = tableOf(saver);
  if (!savers.includes(saver)) {
    return {
      saver: null,
      values: {},
      problems: [`The link names the saver '${saver}', which this page does not have.`],
    };
  }
  const values = {};
  const problems = [];
  for (const [name, text] of params) {
    if (PAGE_PARAMS.includes(name)) continue;
    const setting = table.options.find((s) => s.option === name);
    if (!setting) {
      problems.push(`The link's '${name}' is no setting of ${nameOf(saver)}; it is left out.`);
      continue;
    }
    const value = parseValue(setting, text);
    if (value === null) {
      const range = setting.check ? '0 or 1' : `a number from 0 to ${setting.highest}`;
      problems.push(
        `The link's ${name} '${text.slice(0, 20)}' is not ${range}; ${nameOf(saver)}'s own setting is used.`,
      );
      continue;
    }
    values[name] = value;
  }
  return { saver, values, problems };
}

// The command-line options that give a run these values.
export function optionWords(values) {
  return Object.entries(values).map(([option, value]) => {
    const setting = Object.values(SETTINGS)
      .flatMap((t) => t.options)
      .find((s) => s.option === option);
    if (setting && setting.check) return value ? `--${option}` : `--no-${option}`;
    return `--${option}=${value}`;
  });
}

// --- control.ini as text --------------------------------------------------

const bytesToText = (bytes) => (bytes ? String.fromCharCode(...bytes) : '');
const textToBytes = (text) => Uint8Array.from(text, (c) => c.charCodeAt(0) & 255);

// Each line of the text with the section it lies in (lower case, trimmed).
function lines(text) {
  let section = null;
  return text.split(/\r?\n/).map((line) => {
    const header = /^\s*\[([^\]]*)\]/.exec(line);
    if (header) section = header[1].trim().toLowerCase();
    const entry = header ? null : /^\s*([^=;]*?)\s*=(.*)$/.exec(line);
    return {
      line,
      section,
      header: !!header,
      key: entry ? entry[1].toLowerCase() : null,
      value: entry ? entry[2] : null,
    };
  });
}

// A stored number as the platform reads one: leading blanks, an optional
// '-', the digits up to the first other character, kept to 16 bits.
function storedNumber(text) {
  const m = /^\s*(-?)([0-9]*)/.exec(text);
  const n = m[2] === '' ? 0 : Number(m[2].slice(-9)) & 0xffff;
  return m[1] ? (0x10000 - n) & 0xffff : n;
}

// The saver's settings as control.ini holds them (defaults for what it
// lacks): {option: number}, check boxes as 0 or 1. A stored value its option
// cannot take (a speed above what the field lets one type) is left out.
export function storedSettings(saver, bytes) {
  const table = tableOf(saver);
  if (!table.section) return {};
  const section = table.section.toLowerCase();
  const found = new Map();
  for (const l of lines(bytesToText(bytes)))
    if (l.section === section && l.key !== null && !found.has(l.key)) found.set(l.key, l.value);
  const values = {};
  for (const s of table.options) {
    const raw = found.has(s.key.toLowerCase())
      ? storedNumber(found.get(s.key.toLowerCase()))
      : s.defaultValue;
    const value = s.check ? (raw !== 0 ? 1 : 0) : raw;
    if (s.check || value <= s.highest) values[s.option] = value;
  }
  return values;
}

// control.ini with these values put into the saver's section, the rest of
// the file as it was: what the configure dialog is shown, so that it opens
// on the settings the preview runs with.
export function withSettings(saver, bytes, values) {
  const table = tableOf(saver);
  if (!table.section) return bytes;
  const section = table.section.toLowerCase();
  const wanted = new Map();
  for (const s of table.options)
    if (s.option in values) wanted.set(s.key.toLowerCase(), `${s.key}=${values[s.option]}`);
  const all = lines(bytesToText(bytes));
  const out = [];
  let last = -1; // the index in out of the saver section's last line
  for (const l of all) {
    if (l.section === section && l.key !== null && wanted.has(l.key)) {
      out.push(wanted.get(l.key));
      wanted.delete(l.key);
    } else {
      out.push(l.line);
    }
    if (l.section === section && l.line.trim() !== '') last = out.length - 1;
  }
  if (wanted.size) {
    if (last < 0) {
      while (out.length && out[out.length - 1] === '') out.pop();
      if (out.length) out.push('');
      out.push(`[${table.section}]`);
      last = out.length - 1;
    }
    out.splice(last + 1, 0, ...wanted.values());
  }
  let text = out.join('\r\n');
  if (!text.endsWith('\r\n')) text += '\r\n';
  return textToBytes(text);
}

// The address that shares this saver with these settings.
export function linkTo(base, saver, values) {
  const url = new URL(base);
  url.search = '';
  url.hash = '';
  url.searchParams.set('saver', saver);
  for (const [option, value] of Object.entries(values)) url.searchParams.set(option, String(value));
  return url.href;
}
