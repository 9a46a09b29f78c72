// The page's side of the web backend. Each program instance has its own
// Module; the page puts a host object on it (Module.w16host, see
// web/js/saver-run.js) with the canvas, the input queue and the callbacks.
mergeInto(LibraryManager.library, {
  w16web_wait__deps: ['$Asyncify'],
  w16web_wait: function (ms) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.w16host.wait(ms, wakeUp);
    });
  },

  w16web_next_event: function (fields, code, codeSize, key, keySize) {
    var e = Module.w16host.nextEvent();
    if (!e) return 0;
    HEAP32[(fields >> 2) + 0] = e.x | 0;
    HEAP32[(fields >> 2) + 1] = e.y | 0;
    HEAP32[(fields >> 2) + 2] = e.button | 0;
    HEAP32[(fields >> 2) + 3] = e.ctrl ? 1 : 0;
    stringToUTF8(e.code || '', code, codeSize);
    stringToUTF8(e.key || '', key, keySize);
    return e.kind;
  },

  w16web_present: function (rgba, width, height, x, y, w, h, frames) {
    Module.w16host.present(HEAPU8, rgba, width, height, x, y, w, h, frames);
  },

  w16web_draws_pixels: function () {
    return Module.w16host.drawsPixels() ? 1 : 0;
  },

  w16web_present_pixels: function (
    pixels,
    stride,
    width,
    height,
    depth,
    x,
    y,
    w,
    h,
    palette,
    frames,
  ) {
    Module.w16host.presentPixels(
      HEAPU8,
      pixels,
      stride,
      width,
      height,
      depth,
      x,
      y,
      w,
      h,
      palette,
      frames,
    );
  },

  w16web_last_frame: function () {
    Module.w16host.lastFrame();
  },

  w16web_release: function () {
    Module.w16host.release();
  },

  w16web_active_window: function (json) {
    Module.w16host.activeWindow(JSON.parse(UTF8ToString(json)));
  },

  w16web_controls: function (json) {
    Module.w16host.controls(JSON.parse(UTF8ToString(json)));
  },

  w16web_set_cursor: function (visible) {
    Module.w16host.setCursor(!!visible);
  },
});
