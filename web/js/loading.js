// Loads a program (its script and its WebAssembly) once a page, and tells
// whoever asks how far it has come, so that the page can show progress on a
// slow link instead of black boxes. The WebAssembly is compiled once; each
// run instantiates the compiled module.
const programs = {};

function script(program) {
  return new Promise((resolve, reject) => {
    const element = document.createElement('script');
    element.src = new URL(`${program}.js`, document.baseURI).href;
    element.onload = () => resolve(self[`create_${program}`]);
    element.onerror = () => reject(new Error(`${program}.js could not be loaded`));
    document.head.appendChild(element);
  });
}

async function compiled(program, loading) {
  const name = `${program}.wasm`;
  let response;
  try {
    response = await fetch(new URL(name, document.baseURI));
  } catch (e) {
    throw new Error(`${name} could not be loaded (${e.message})`);
  }
  if (!response.ok) throw new Error(`${name} could not be loaded (HTTP ${response.status})`);
  loading.total = Number(response.headers.get('content-length')) || 0;
  const chunks = [];
  const reader = response.body.getReader();
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    chunks.push(value);
    loading.loaded += value.length;
    loading.tell();
  }
  const bytes = new Uint8Array(loading.loaded);
  let at = 0;
  for (const c of chunks) {
    bytes.set(c, at);
    at += c.length;
  }
  return WebAssembly.compile(bytes);
}

class Loading {
  constructor(program) {
    this.loaded = 0;
    this.total = 0;
    this.ready = false;
    this.error = null;
    this.listeners = new Set();
    this.promise = Promise.all([script(program), compiled(program, this)]).then(
      ([factory, wasm]) => {
        this.ready = true;
        this.tell();
        return { factory, wasm };
      },
      (e) => {
        this.error = e;
        this.tell();
        throw e;
      },
    );
  }

  // A whole percentage, or null while the size is not known.
  percent() {
    return this.total ? Math.min(100, Math.floor((this.loaded * 100) / this.total)) : null;
  }

  // f(loading) on each step, and once it is ready or has failed; gives the function that stops it.
  watch(f) {
    this.listeners.add(f);
    f(this);
    return () => this.listeners.delete(f);
  }
  tell() {
    for (const f of this.listeners) f(this);
  }
}

export function loading(program) {
  if (!programs[program]) programs[program] = new Loading(program);
  return programs[program];
}

// The module options that make a run of the compiled program.
export function instantiateWith(wasm) {
  return (imports, receive) => {
    WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm));
    return {};
  };
}
