// Runs from the address: ?saver=dripfall&args=/s&W16_SCREEN=320x240x24&
// W16_EPOCH=1000&W16_RUN=5000 runs with the platform's own meanings of the
// settings; W16_INPUT and W16_PICTURE name files relative to the page, which
// are fetched into the program's file system first. What the page cannot do
// (a screen too large for it, a recording) and a key given twice are
// refused before the program starts.
import { PROGRAMS } from './programs.js';

// The program of each saver, as the build wrote it from the savers' list.
export { PROGRAMS };

const FETCHED = ['W16_INPUT', 'W16_PICTURE'];
// Settings the page itself decides.
const OWN = ['W16_SNAPSHOT', 'W16_PROFILE_DIR'];

async function fetchFile(name, value, base) {
  let response;
  try {
    response = await fetch(new URL(value, base));
  } catch (e) {
    return { error: `${name}: '${value}' cannot be fetched (${e.message})` };
  }
  if (!response.ok)
    return { error: `${name}: '${value}' cannot be fetched (HTTP ${response.status})` };
  return { bytes: new Uint8Array(await response.arrayBuffer()) };
}

// The largest screen the page takes: a canvas and a WebGL texture of it
// exist in every browser the page runs in, and the program's memory holds
// it with its RGBA image. A larger one would run out of memory after a
// long wait and end with no word of why.
export const LARGEST_SIDE = 8192;
export const LARGEST_AREA = 8192 * 4096;

// W16_SCREEN's size when it is one the page cannot hold; its format is the
// program's to check.
function screenTooLarge(value) {
  const m = /^\s*(\d+)\s*x\s*(\d+)\s*(x\s*\d+\s*)?$/i.exec(value);
  if (!m) return null;
  const [w, h] = [Number(m[1]), Number(m[2])];
  if (w <= LARGEST_SIDE && h <= LARGEST_SIDE && w * h <= LARGEST_AREA) return null;
  return (
    `W16_SCREEN: '${value}' is larger than the page can show: at most ${LARGEST_SIDE} pixels a side ` +
    `and ${LARGEST_AREA} pixels in all (${LARGEST_SIDE}x${LARGEST_AREA / LARGEST_SIDE})`
  );
}

// The run the address asks for: {program, args, env, files, names} or
// {error}; names maps each fetched file's path in the program's files to
// what the address called it, for the program's messages.
export async function urlRun(params, base) {
  // Each key once: a second value would count for one setting and not another.
  const seen = new Map();
  for (const name of params.keys()) seen.set(name, (seen.get(name) || 0) + 1);
  for (const [name, n] of seen) {
    if (n > 1) return { error: `${name} is in the address ${n} times; give it once` };
  }
  const saver = params.get('saver');
  const program = PROGRAMS[saver];
  if (!program)
    return { error: `saver: '${saver}' is not one of ${Object.keys(PROGRAMS).join(', ')}` };
  const env = {};
  const files = {};
  const names = {};
  for (const [name, value] of params) {
    if (!name.startsWith('W16_')) continue;
    if (OWN.includes(name))
      return { error: `${name}: the page decides this one; leave it out of the address` };
    if (name === 'W16_RECORD') {
      return {
        error:
          'W16_RECORD: a run from the address cannot write a recording. Leave W16_RECORD out of ' +
          "the address and use the gallery's Record button, or run the program on the desktop " +
          'with W16_RECORD=file.gif.',
      };
    }
    if (name === 'W16_SCREEN' && screenTooLarge(value)) return { error: screenTooLarge(value) };
    if (FETCHED.includes(name) && value !== '' && !(name === 'W16_PICTURE' && value === 'screen')) {
      const got = await fetchFile(name, value, base);
      if (got.error) return { error: got.error };
      const path = `/w16/files/${name.toLowerCase()}`;
      files[path] = got.bytes;
      names[path] = value;
      env[name] = path;
    } else {
      env[name] = value;
    }
  }
  return { program, args: params.get('args') || '', env, files, names };
}
