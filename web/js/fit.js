// How the emulated screen's canvas is sized in its box. A screen pixel is
// a whole square of the display's own pixels wherever at least one CSS
// pixel's worth fits (devicePixelRatio of them to a CSS pixel; at 200 %
// zoom, twice as many), so pixels stay sharp and each is as large as any
// other, the way the X11 window grows a small screen by whole steps. Where
// that does not fit (a window narrower than the screen, a phone, a page
// left from full screen, a display of 1.25 or 1.5 device pixels to the CSS
// pixel), the canvas fits the box instead, keeping its shape; shrunk, it is
// drawn with the browser's smoothing filter, so that a dialog's text loses
// no rows as it would to nearest-neighbour.
export function fitCanvas(canvas, box) {
  if (!box || !canvas.width || !canvas.height || !box.clientWidth || !box.clientHeight) return;
  const ratio = window.devicePixelRatio || 1;
  const fits = Math.min(box.clientWidth / canvas.width, box.clientHeight / canvas.height); // CSS px a screen pixel
  const whole = Math.floor(fits * ratio + 1e-9); // device px a screen pixel
  const scale = whole >= ratio - 1e-9 ? whole / ratio : fits;
  canvas.style.width = `${canvas.width * scale}px`;
  canvas.style.height = `${canvas.height * scale}px`;
  canvas.style.imageRendering = scale * ratio < 1 - 1e-9 ? 'auto' : '';
  canvas.dataset.scale = String(scale * ratio);
}

// Fits the canvas now and again whenever its box changes size (a window
// resized, a phone rotated, full screen left) or the display's pixels do
// (zoom, a move to another monitor); gives the function that stops it.
export function keepFitted(canvas, box) {
  const refit = () => fitCanvas(canvas, box);
  const observer = new ResizeObserver(refit);
  observer.observe(box);
  let media = null;
  const watchRatio = () => {
    media?.removeEventListener('change', onRatio);
    media = matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    media.addEventListener('change', onRatio);
  };
  const onRatio = () => {
    watchRatio();
    refit();
  };
  watchRatio();
  window.addEventListener('resize', refit);
  refit();
  return () => {
    observer.disconnect();
    media.removeEventListener('change', onRatio);
    window.removeEventListener('resize', refit);
  };
}
