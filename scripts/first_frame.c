/* first_frame.c - how long a program takes from exec to its first frame on the X server.
 *
 * Built twice by scripts/startup-time.sh:
 *   -DLAUNCHER: `first_frame_launch PROGRAM ARGS...` notes CLOCK_MONOTONIC in
 *               FIRST_FRAME_START_NS and execs PROGRAM.
 *   otherwise:  an LD_PRELOAD library. On the first XShmPutImage or XPutImage that shows
 *               a picture it lets the call through (for XShmPutImage: the first that asks
 *               for a completion event, which ends a frame), waits until the server has
 *               handled it (XSync), and appends the milliseconds since the launch to
 *               $FIRST_FRAME_FILE. A put of a black image (an exposure answered before the
 *               program has drawn) is not the first frame; set FIRST_FRAME_BLACK=1 when
 *               the first frame is black itself.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdint.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static uint64_t now_ns(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (uint64_t)ts.tv_sec * 1000000000ull + (uint64_t)ts.tv_nsec;
}

#ifdef LAUNCHER
int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: first_frame_launch PROGRAM [ARGS...]\n");
    return 2;
  }
  char start[32];
  snprintf(start, sizeof start, "%llu", (unsigned long long)now_ns());
  setenv("FIRST_FRAME_START_NS", start, 1);
  execvp(argv[1], argv + 1);
  perror("first_frame_launch");
  return 127;
}
#else
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

static int seen;

/* Whether any of a grid of 16 x 16 pixels of the put is not black: a picture
 * shows in a few of them, and reading 256 costs the program nothing much. */
static int shows_picture(XImage* image, int x, int y, unsigned w, unsigned h) {
  const char* black = getenv("FIRST_FRAME_BLACK");
  if (black && *black) return 1;
  if (!image->data || image->bits_per_pixel != 32 || w == 0 || h == 0) return 1;
  for (unsigned j = 0; j < 16; ++j) {
    const char* row = image->data + (long)(y + j * h / 16) * image->bytes_per_line;
    for (unsigned i = 0; i < 16; ++i) {
      uint32_t pixel;
      __builtin_memcpy(&pixel, row + (long)(x + i * w / 16) * 4, 4);
      if (pixel & 0xFFFFFFu) return 1;
    }
  }
  return 0;
}

static void note(Display* display) {
  if (seen) return;
  seen = 1;
  XSync(display, False);
  uint64_t end = now_ns();
  const char* start = getenv("FIRST_FRAME_START_NS");
  const char* path = getenv("FIRST_FRAME_FILE");
  if (!start || !path) return;
  FILE* f = fopen(path, "a");
  if (!f) return;
  fprintf(f, "%.1f\n", (double)(end - strtoull(start, NULL, 10)) / 1e6);
  fclose(f);
}

Bool XShmPutImage(Display* d, Drawable w, GC gc, XImage* im, int sx, int sy, int dx, int dy,
                  unsigned int width, unsigned int height, Bool send) {
  static Bool (*real)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned int,
                      unsigned int, Bool);
  if (!real) *(void**)&real = dlsym(RTLD_NEXT, "XShmPutImage");
  int frame = !seen && send && shows_picture(im, sx, sy, width, height);
  Bool r = real(d, w, gc, im, sx, sy, dx, dy, width, height, send);
  if (frame) note(d);  /* a frame's last put asks for the completion event */
  return r;
}

int XPutImage(Display* d, Drawable w, GC gc, XImage* im, int sx, int sy, int dx, int dy,
              unsigned int width, unsigned int height) {
  static int (*real)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned int,
                     unsigned int);
  if (!real) *(void**)&real = dlsym(RTLD_NEXT, "XPutImage");
  int frame = !seen && shows_picture(im, sx, sy, width, height);
  int r = real(d, w, gc, im, sx, sy, dx, dy, width, height);
  if (frame) note(d);
  return r;
}
#endif
