// Runs from the address: ?saver=dripfall&args=/s&W16_SCREEN=320x240x24&
// W16_EPOCH=1000&W16_RUN=5000 runs with the platform's own meanings of the
// settings; W16_INPUT and W16_PICTURE name files relative to the page, which
// are fetched into the program's file system first.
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
  if (!response.ok) return { error: `${name}: '${value}' cannot be fetched (HTTP ${response.status})` };
  return { bytes: new Uint8Array(await response.arrayBuffer()) };
}

// The run the address asks for: {program, args, env, files} or {error}.
export async function urlRun(params, base) {
  const saver = params.get('saver');
  const program = PROGRAMS[saver];
  if (!program) return { error: `saver: '${saver}' is not one of ${Object.keys(PROGRAMS).join(', ')}` };
  const env = {};
  const files = {};
  for (const [name, value] of params) {
    if (!name.startsWith('W16_')) continue;
    if (OWN.includes(name)) return { error: `${name}: the page decides this one; leave it out of the address` };
    if (FETCHED.includes(name) && value !== '' && !(name === 'W16_PICTURE' && value === 'screen')) {
      const got = await fetchFile(name, value, base);
      if (got.error) return { error: got.error };
      const path = `/w16/files/${name.toLowerCase()}`;
      files[path] = got.bytes;
      env[name] = path;
    } else {
      env[name] = value;
    }
  }
  return { program, args: params.get('args') || '', env, files };
}
