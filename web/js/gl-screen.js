// Draws the program's screen in a canvas with WebGL 2, from the screen's own
// pixels: depth 8 as a texture of one byte a pixel looked up in a 256-colour
// palette texture as it is drawn (a palette step is one 1 KB upload), true
// colour as a texture of the screen's 0x00RRGGBB words. Only the changed
// rectangle is uploaded. Each canvas pixel is one screen pixel, fetched
// exactly (no filtering), so the canvas holds the screen's colours to the bit.
//
// A lost context (a GPU reset, a driver update, the browser reclaiming
// contexts) is asked back; once restored, the program, buffer and textures
// are made again and the owner (onRestored) uploads the whole screen.
const VERTEX = `#version 300 es
in vec2 corner;
void main() { gl_Position = vec4(corner, 0.0, 1.0); }`;

const FRAGMENT = `#version 300 es
precision highp float;
precision highp int;
precision highp usampler2D;
uniform usampler2D slots;    // depth 8: a slot a pixel
uniform sampler2D palette;   // depth 8: 256 x 1 colours
uniform sampler2D words;     // true colour: bytes B, G, R, 0 a pixel
uniform bool indexed;
uniform int height;
out vec4 colour;
void main() {
  ivec2 at = ivec2(int(gl_FragCoord.x), height - 1 - int(gl_FragCoord.y));
  if (indexed) {
    colour = texelFetch(palette, ivec2(int(texelFetch(slots, at, 0).r), 0), 0);
  } else {
    colour = vec4(texelFetch(words, at, 0).bgr, 1.0);
  }
}`;

function compile(gl, type, source) {
  const shader = gl.createShader(type);
  gl.shaderSource(shader, source);
  gl.compileShader(shader);
  if (!gl.getShaderParameter(shader, gl.COMPILE_STATUS))
    throw new Error(gl.getShaderInfoLog(shader));
  return shader;
}

function texture(gl, unit) {
  const t = gl.createTexture();
  gl.activeTexture(gl.TEXTURE0 + unit);
  gl.bindTexture(gl.TEXTURE_2D, t);
  for (const p of [gl.TEXTURE_MIN_FILTER, gl.TEXTURE_MAG_FILTER])
    gl.texParameteri(gl.TEXTURE_2D, p, gl.NEAREST);
  for (const p of [gl.TEXTURE_WRAP_S, gl.TEXTURE_WRAP_T])
    gl.texParameteri(gl.TEXTURE_2D, p, gl.CLAMP_TO_EDGE);
  return t;
}

class GlScreen {
  constructor(canvas, gl) {
    this.gl = gl;
    this.palette = new Uint8Array(1024); // the palette texture's bytes, kept for a restore
    this.onRestored = null;
    // Without preventDefault the browser never gives the context back.
    canvas.addEventListener('webglcontextlost', (e) => e.preventDefault());
    canvas.addEventListener('webglcontextrestored', () => {
      this.build();
      if (this.onRestored) this.onRestored();
    });
    this.build();
  }

  // Everything the context holds; a restored context starts empty.
  build() {
    const gl = this.gl;
    const program = gl.createProgram();
    gl.attachShader(program, compile(gl, gl.VERTEX_SHADER, VERTEX));
    gl.attachShader(program, compile(gl, gl.FRAGMENT_SHADER, FRAGMENT));
    gl.linkProgram(program);
    if (!gl.getProgramParameter(program, gl.LINK_STATUS))
      throw new Error(gl.getProgramInfoLog(program));
    gl.useProgram(program);
    // One triangle over the whole canvas.
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 3, -1, -1, 3]), gl.STATIC_DRAW);
    const corner = gl.getAttribLocation(program, 'corner');
    gl.enableVertexAttribArray(corner);
    gl.vertexAttribPointer(corner, 2, gl.FLOAT, false, 0, 0);
    this.uniforms = {};
    for (const name of ['slots', 'palette', 'words', 'indexed', 'height'])
      this.uniforms[name] = gl.getUniformLocation(program, name);
    gl.uniform1i(this.uniforms.slots, 0);
    gl.uniform1i(this.uniforms.palette, 1);
    gl.uniform1i(this.uniforms.words, 2);
    this.textures = [texture(gl, 0), texture(gl, 1), texture(gl, 2)];
    gl.activeTexture(gl.TEXTURE1);
    gl.texStorage2D(gl.TEXTURE_2D, 1, gl.RGBA8, 256, 1);
    gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
    gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 256, 1, gl.RGBA, gl.UNSIGNED_BYTE, this.palette);
    this.shape = '';
  }

  // The screen's rectangle (x, y, w, h) of its rows at ptr, stride bytes
  // apart, and the palette's 256 RGBA words at palettePtr (0: unchanged).
  // While the context is lost only the palette is kept.
  upload(heap, ptr, stride, width, height, depth, x, y, w, h, palettePtr) {
    const gl = this.gl;
    if (palettePtr) this.palette.set(heap.subarray(palettePtr, palettePtr + 1024));
    if (gl.isContextLost()) return;
    const indexed = depth === 8;
    const shape = `${width}x${height}x${indexed ? 8 : 32}`;
    if (shape !== this.shape) {
      // A texture's storage is fixed: a new one for a new shape.
      const unit = indexed ? 0 : 2;
      gl.deleteTexture(this.textures[unit]);
      this.textures[unit] = texture(gl, unit);
      gl.texStorage2D(gl.TEXTURE_2D, 1, indexed ? gl.R8UI : gl.RGBA8, width, height);
      gl.uniform1i(this.uniforms.indexed, indexed ? 1 : 0);
      gl.uniform1i(this.uniforms.height, height);
      this.shape = shape;
    }
    if (w > 0 && h > 0) {
      const bytes = indexed ? 1 : 4;
      gl.activeTexture(indexed ? gl.TEXTURE0 : gl.TEXTURE2);
      gl.pixelStorei(gl.UNPACK_ROW_LENGTH, stride / bytes);
      gl.texSubImage2D(
        gl.TEXTURE_2D,
        0,
        x,
        y,
        w,
        h,
        indexed ? gl.RED_INTEGER : gl.RGBA,
        gl.UNSIGNED_BYTE,
        heap,
        ptr + y * stride + x * bytes,
      );
    }
    if (palettePtr) {
      gl.activeTexture(gl.TEXTURE1);
      gl.pixelStorei(gl.UNPACK_ROW_LENGTH, 0);
      gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 256, 1, gl.RGBA, gl.UNSIGNED_BYTE, this.palette);
    }
  }

  // False when nothing could be drawn: the context is lost.
  draw() {
    const gl = this.gl;
    if (gl.isContextLost()) return false;
    gl.viewport(0, 0, gl.drawingBufferWidth, gl.drawingBufferHeight);
    gl.drawArrays(gl.TRIANGLES, 0, 3);
    return true;
  }
}

// True when WebGL is drawn by the CPU (SwiftShader, llvmpipe): there the
// 2D canvas costs far less (at 1920 x 1080 the GPU process took 70 % to
// 140 % of a core against 3 % for the 2D path), as the page is composited
// in software and reads each WebGL frame back.
let software = null;
function softwareGl() {
  if (software === null) {
    // Asked of a canvas of its own: a canvas that has a WebGL context can no
    // longer have a 2D one.
    const gl = document.createElement('canvas').getContext('webgl2');
    const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
    const renderer = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : '';
    software = /swiftshader|llvmpipe|softpipe|software/i.test(renderer);
    if (gl) gl.getExtension('WEBGL_lose_context')?.loseContext();
  }
  return software;
}

// The canvas's WebGL screen, made once a canvas; null where WebGL 2 is
// missing, drawn in software, or the canvas already draws in 2D (the caller
// then does). The page's address may choose: canvas=webgl uses WebGL even
// in software, canvas=2d never (the tests and the benchmark compare them).
export function glScreenOf(canvas) {
  if (canvas.w16GlScreen === undefined) {
    const choice = new URLSearchParams(location.search).get('canvas');
    let screen = null;
    if (choice === 'webgl' || (choice !== '2d' && !softwareGl())) {
      try {
        const gl = canvas.getContext('webgl2', {
          alpha: false,
          antialias: false,
          depth: false,
          stencil: false,
          premultipliedAlpha: false,
          preserveDrawingBuffer: true,
        });
        if (gl) screen = new GlScreen(canvas, gl);
      } catch (e) {
        screen = null;
      }
    }
    canvas.w16GlScreen = screen;
  }
  return canvas.w16GlScreen;
}
