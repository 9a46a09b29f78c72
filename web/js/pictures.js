// Pictures for Dripfall to work on, made into PNG bytes in the page: a file
// the person picks or drops, or a still of their screen. Nothing is sent
// anywhere.
async function pngOf(source, width, height) {
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  canvas.getContext('2d').drawImage(source, 0, 0);
  const blob = await new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
  if (!blob) throw new Error('The picture could not be made into an image.');
  return new Uint8Array(await blob.arrayBuffer());
}

export async function pictureFromFile(file) {
  let bitmap;
  try {
    bitmap = await createImageBitmap(file);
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
