// Pictures for Dripfall to work on, made into PNG bytes in the page: a file
// the person picks or drops, or a still of their screen. Nothing is sent
// anywhere. (A picture named in the address, W16_PICTURE, goes to the
// platform's own decoder instead, so that the page's pixels are a native
// run's.)
async function pngOf(source, width, height) {
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  canvas.getContext('2d').drawImage(source, 0, 0);
  const blob = await new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
  if (!blob) throw new Error('The picture could not be made into an image.');
  return new Uint8Array(await blob.arrayBuffer());
}

// The platform's own decoder takes pictures of up to this many pixels.
const LARGEST_PICTURE = 16777216;

// The size a picture of w x h is made: no larger than it takes to cover the
// largest screen it is shown on (the whole display, in CSS pixels), nor
// than the platform takes; never larger than it is. A camera's photo is
// several times that.
export function pictureSize(w, h, cover) {
  let scale = Math.min(1, Math.max(cover.width / w, cover.height / h));
  if (w * h * scale * scale > LARGEST_PICTURE) scale = Math.sqrt(LARGEST_PICTURE / (w * h));
  return { width: Math.max(1, Math.round(w * scale)), height: Math.max(1, Math.round(h * scale)) };
}

// A picture file, decoded by the browser (which reads every format it
// shows, and turns a photo the way its camera held it) and scaled by it.
export async function pictureFromFile(
  file,
  cover = { width: screen.width, height: screen.height },
) {
  let bitmap;
  try {
    const probe = await createImageBitmap(file);
    const size = pictureSize(probe.width, probe.height, cover);
    if (size.width === probe.width && size.height === probe.height) {
      bitmap = probe;
    } else {
      probe.close();
      bitmap = await createImageBitmap(file, {
        resizeWidth: size.width,
        resizeHeight: size.height,
        resizeQuality: 'high',
      });
    }
  } catch (e) {
    throw new Error(`${file.name} is not a picture this browser can read.`);
  }
  return pngOf(bitmap, bitmap.width, bitmap.height);
}

export async function pictureFromScreen() {
  if (!navigator.mediaDevices || !navigator.mediaDevices.getDisplayMedia) {
    throw new Error('This browser cannot take a still of the screen.');
  }
  let stream;
  try {
    stream = await navigator.mediaDevices.getDisplayMedia({ video: true, audio: false });
  } catch (e) {
    throw new Error('Screen capture was not allowed, so Dripfall keeps its picture.');
  }
  try {
    const video = document.createElement('video');
    video.muted = true;
    video.srcObject = stream;
    await video.play();
    return await pngOf(video, video.videoWidth, video.videoHeight);
  } finally {
    for (const track of stream.getTracks()) track.stop();
  }
}
