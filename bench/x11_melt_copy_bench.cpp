// What the X server pays for the shapes a melt frame could be sent in, on a
// live server (DISPLAY; an Xvfb of 3840x2160 shows the 4K case): the strip
// moved down by one pixel at scale 2 (1280 x 2160 of the server's pixels)
// as one XCopyArea, as copies of column bands, or sent again from shared
// memory. Each frame waits 100 ms first, as a 10 Hz melt does, so the
// server's memory is as cold as it is between ticks; the time is the
// request's round trip, which the server's copy dominates. A memcpy of the
// strip's bytes, equally cold, is the floor beside them.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <benchmark/benchmark.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int kStripLeft = 1200, kStripWidth = 1280, kSleepMicros = 100'000;

struct Server {
  Display* display = nullptr;
  Window window = 0;
  GC gc = nullptr;
  XImage* image = nullptr;
  XShmSegmentInfo shm{};
  int width = 0, height = 0;

  bool Open() {
    display = XOpenDisplay(nullptr);
    if (!display || !XShmQueryExtension(display)) return false;
    const int screen = DefaultScreen(display);
    width = DisplayWidth(display, screen);
    height = DisplayHeight(display, screen);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    window =
        XCreateWindow(display, RootWindow(display, screen), 0, 0, width, height, 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
    XMapWindow(display, window);
    gc = XCreateGC(display, window, 0, nullptr);
    image = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen),
                            ZPixmap, nullptr, &shm, width, height);
    shm.shmid = shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * height, IPC_CREAT | 0600);
    shm.shmaddr = image->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
    XShmAttach(display, &shm);
    XSync(display, False);
    shmctl(shm.shmid, IPC_RMID, nullptr);
    for (size_t i = 0; i < size_t(image->bytes_per_line) * height; ++i)
      image->data[i] = char(i * 7);
    XShmPutImage(display, window, gc, image, 0, 0, 0, 0, width, height, False);
    XSync(display, False);
    return true;
  }
  ~Server() {
    if (!display) return;
    if (image) {
      XShmDetach(display, &shm);
      XDestroyImage(image);
      shmdt(shm.shmaddr);
    }
    XCloseDisplay(display);
  }
};

// Args: band width (the strip's whole width is one request), 1 to send the
// strip from shared memory instead of copying it on the server.
void BM_MeltStrip(benchmark::State& state) {
  Server server;
  if (!server.Open()) {
    state.SkipWithError("no X server with shared memory (DISPLAY)");
    return;
  }
  const int band = static_cast<int>(state.range(0));
  const bool put = state.range(1) != 0;
  const int height = server.height;
  for (auto _ : state) {
    state.PauseTiming();
    usleep(kSleepMicros);
    state.ResumeTiming();
    for (int x = 0; x < kStripWidth; x += band) {
      const int w = std::min(band, kStripWidth - x);
      if (put) {
        XShmPutImage(server.display, server.window, server.gc, server.image, kStripLeft + x, 0,
                     kStripLeft + x, 0, w, height, False);
      } else {
        XCopyArea(server.display, server.window, server.window, server.gc, kStripLeft + x, 0, w,
                  height - 2, kStripLeft + x, 2);
      }
    }
    XSync(server.display, False);
  }
}

void BM_MeltStripMemcpy(benchmark::State& state) {
  const size_t bytes = size_t(kStripWidth) * 4 * 2160;
  std::vector<char> from(bytes, 1), to(bytes);
  for (auto _ : state) {
    state.PauseTiming();
    usleep(kSleepMicros);
    ++from[0];
    state.ResumeTiming();
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_MeltStrip)
    ->Args({kStripWidth, 0})
    ->Args({256, 0})
    ->Args({64, 0})
    ->Args({kStripWidth, 1})
    ->ArgNames({"band", "put"})
    ->Iterations(40)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeltStripMemcpy)->Iterations(40)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
