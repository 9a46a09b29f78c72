/* first_frame.c - how long a program takes from exec to its first frame on the X server.
 *
 * Built twice by scripts/startup-time.sh:
 *   -DLAUNCHER: `first_frame_launch PROGRAM ARGS...` notes CLOCK_MONOTONIC in
 *               FIRST_FRAME_START_NS and execs PROGRAM.
 *   otherwise:  an LD_PRELOAD library. On the first XShmPutImage or XPutImage it lets the
 *               call through (for XShmPutImage: the first that asks for a completion
 *               event, which ends a frame), waits until the server has handled it (XSync), and appends
 *               the milliseconds since the launch to $FIRST_FRAME_FILE.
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
  Bool r = real(d, w, gc, im, sx, sy, dx, dy, width, height, send);
  if (send) note(d);  /* a frame's last put asks for the completion event */
  return r;
}

int XPutImage(Display* d, Drawable w, GC gc, XImage* im, int sx, int sy, int dx, int dy,
              unsigned int width, unsigned int height) {
  static int (*real)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned int,
                     unsigned int);
  if (!real) *(void**)&real = dlsym(RTLD_NEXT, "XPutImage");
  int r = real(d, w, gc, im, sx, sy, dx, dy, width, height);
  note(d);
  return r;
}
#endif
