/*
 * Routes X errors by two pieces of shared state, the nesting depth of live traps and the hosted
 * window. A trap takes precedence: while one lives, the handler just keeps the first code.
 * Otherwise an error on the hosted window ends the process and others are printed.
 */
#include "display/x11/x11_errors.h"

#include <cstdio>
#include <cstdlib>

namespace w16::x11 {

namespace {

int trapDepth = 0;
int trappedCode = 0;
Window hostedWindow = 0;

int OnError(Display* display, XErrorEvent* e) {
  if (trapDepth > 0) {
    if (trappedCode == 0) trappedCode = e->error_code;
    return 0;
  }
  if (hostedWindow != 0 && e->resourceid == hostedWindow &&
      (e->error_code == BadWindow || e->error_code == BadDrawable)) {
    std::_Exit(0);
  }
  char text[160];
  XGetErrorText(display, e->error_code, text, sizeof text);
  std::fprintf(stderr, "x11: %s (request %d.%d)\n", text, e->request_code, e->minor_code);
  return 0;
}

// Xlib ends the process if this returns; the connection is unusable anyway.
int OnIoError(Display*) {
  if (hostedWindow != 0) std::_Exit(0);
  std::fprintf(stderr, "x11: lost the connection to the display\n");
  std::fflush(nullptr);
  std::_Exit(1);
}

}  // namespace

void InstallErrorHandlers() {
  XSetErrorHandler(OnError);
  XSetIOErrorHandler(OnIoError);
}

void SetHostedWindow(Window window) { hostedWindow = window; }

ErrorTrap::ErrorTrap(Display* display) : display_(display) {
  // Errors of earlier requests are not ours to collect.
  XSync(display_, False);
  // A nested trap keeps the code an outer one has already caught.
  if (trapDepth == 0) trappedCode = 0;
  ++trapDepth;
}

ErrorTrap::~ErrorTrap() {
  // Late errors must arrive while the depth still counts this trap.
  XSync(display_, False);
  --trapDepth;
}

int ErrorTrap::Check() {
  XSync(display_, False);
  return trappedCode;
}

}  // namespace w16::x11
