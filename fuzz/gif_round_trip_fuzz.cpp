// The GIF recorder round trip: a run of screens (pixels and palette entries
// changed at times the input gives) is recorded, the file decoded again
// (stb_image's own GIF reader), and every frame must be a screen as it was
// shown, in the order shown (screens less than the shortest delay apart
// merge, the later one shown), the last screen last, with delays that add up
// to the run's length.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/screen.h"
#include "picture/gif_recorder.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
#include <stb_image.h>

namespace {

using Shown = std::vector<uint32_t>;  // 0x00RRGGBB a pixel

Shown ShownOf(const w16::Screen& screen) {
  Shown shown;
  for (int y = 0; y < screen.height(); ++y)
    for (int x = 0; x < screen.width(); ++x)
      shown.push_back(screen.ColourOf(screen.surface().row8(y)[x]));
  return shown;
}

std::string TemporaryGif() {
  static std::string path = [] {
    std::string folder = (std::filesystem::temp_directory_path() / "w16-gif-fuzz-XXXXXX").string();
    if (!mkdtemp(folder.data())) std::abort();
    return folder + "/run.gif";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int width = 1 + data[0] % 16, height = 1 + data[1] % 12;
  w16::Screen screen;
  if (!screen.Reset(width, height, 8)) std::abort();
  for (int i = 0; i < 256; ++i)
    screen.systemPalette()[i] = PALETTEENTRY{uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), 0};
  screen.PaletteChanged();
  w16::GifRecorder recorder;
  std::string error;
  // Without a GIF encoder in the build (or room for the file) there is
  // nothing to round-trip.
  if (!recorder.Open(TemporaryGif(), width, height, &error)) return 0;
  std::vector<Shown> shown;
  uint32_t now = 0;
  recorder.AddFrame(screen, now);
  shown.push_back(ShownOf(screen));
  // Four bytes a step: what to do and how long after the last, then where
  // and what.
  for (size_t at = 2; at + 4 <= size && shown.size() < 200; at += 4) {
    uint8_t op = data[at], a = data[at + 1], b = data[at + 2], value = data[at + 3];
    now += (op >> 2) * 4;  // 0 to 252 ms
    switch (op & 3) {
      case 0:
      case 1:
        screen.surface().Set(a % width, b % height, value);
        screen.MarkPixel(a % width, b % height, value);
        break;
      case 2:
        screen.systemPalette()[value] = PALETTEENTRY{a, b, uint8_t(a ^ b), 0};
        screen.PaletteChanged();
        break;
      default:
        break;  // only the time moves
    }
    recorder.AddFrame(screen, now);
    shown.push_back(ShownOf(screen));
  }
  const uint32_t end = now + 40;
  if (!recorder.Close(end)) std::abort();

  std::ifstream in(TemporaryGif(), std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  int* delays = nullptr;
  int w = 0, h = 0, frames = 0, channels = 0;
  stbi_uc* pixels = stbi_load_gif_from_memory(bytes.data(), static_cast<int>(bytes.size()), &delays,
                                              &w, &h, &frames, &channels, 4);
  if (!pixels || w != width || h != height || frames < 1) std::abort();
  size_t next = 0;  // the first shown screen the next frame may be
  long long totalMs = 0;
  for (int f = 0; f < frames; ++f) {
    Shown frame;
    const stbi_uc* p = pixels + size_t(f) * w * h * 4;
    for (int i = 0; i < w * h; ++i, p += 4)
      frame.push_back(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
    // A frame that only waits (a delay too long for one) repeats the last.
    while (next < shown.size() && shown[next] != frame) ++next;
    if (next == shown.size()) std::abort();  // never shown, or out of order
    totalMs += delays[f];
  }
  if (shown[next] != shown.back()) std::abort();  // the last screen is the last frame
  // Delays count hundredths, rounded on one timeline: they add up to the
  // run's length, give or take the shortest delay of the last frame.
  long long lengthCs = (end + 5) / 10;
  if (totalMs % 10 != 0 || totalMs / 10 < lengthCs || totalMs / 10 > lengthCs + 2) std::abort();
  stbi_image_free(pixels);
  std::free(delays);
  return 0;
}
