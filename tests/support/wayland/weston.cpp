/*
 * Runs a private weston inside an X server and checks it from outside, through X for its windows
 * and pixels and through weston-debug for its scene graph. Start creates a temporary runtime
 * folder with the configuration, launches weston, moves its output windows side by side and then
 * polls the root window until the background shows on every output. The folder also holds the
 * Wayland socket, so Environment and Views depend on it and are of use only between Start and
 * Stop. Stop ends the process before it deletes the folder.
 */
#include "support/wayland/weston.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/xvfb.h"

namespace w16::testing {

namespace {

// Polls the condition (every 20 ms) until it holds or ms pass.
template <typename Condition>
bool Within(int ms, Condition condition) {
  // A steady clock keeps the limit unaffected by changes to the system time.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  // The condition is tested before the deadline, so it's tried at least once even with ms = 0, and
  // once more after the last sleep.
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Closes the connection on every return path. The display is null when the server can't be
// reached, so callers check it before use.
struct XConnection {
  explicit XConnection(const std::string& name) : display(XOpenDisplay(name.c_str())) {}
  ~XConnection() {
    if (display) XCloseDisplay(display);
  }
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;
  Display* display;
};

// The top-level window of that name (weston names its windows in
// _NET_WM_NAME alone), or 0.
Window Named(Display* display, const std::string& name) {
  // False creates the atom if no client has done so yet, so the property lookup has a valid atom
  // to ask for.
  Atom property = XInternAtom(display, "_NET_WM_NAME", False);
  Window root, parent, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
  Window found = 0;
  // Only direct children of the root are searched, and the search stops at the first match.
  for (unsigned int i = 0; i < count && !found; ++i) {
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* title = nullptr;
    // The length of 64 counts 32-bit units, so at most 256 bytes of a title are read, and a longer
    // one can't match.
    if (XGetWindowProperty(display, children[i], property, 0, 64, False, AnyPropertyType, &type,
                           &format, &items, &after, &title) == Success &&
        title) {
      // Format 8 means the data is bytes, so items is the length of the title in bytes.
      if (format == 8 && name == std::string(reinterpret_cast<char*>(title), items))
        found = children[i];
      // Xlib allocated the data, so it's freed whether or not the name matched.
      XFree(title);
    }
  }
  if (children) XFree(children);
  return found;
}

// "(x, y) -> (x2, y2)" after "position: ".
bool ReadPosition(const std::string& line, WestonView* view) {
  // The leading space in the format skips the line's indentation. Only a line that yields all four
  // numbers counts as read.
  return std::sscanf(line.c_str(), " position: (%d, %d) -> (%d, %d)", &view->left, &view->top,
                     &view->right, &view->bottom) == 4;
}

// "View 0 (role xdg_toplevel, PID 1, surface ID 13, top-level window 'T' of A, 0x...):"
WestonView ReadView(const std::string& line) {
  // For the line above, the role is the text from after "(role " (6 characters) to the next comma,
  // "xdg_toplevel", and the title is "T". The title ends at the last "' of ", so a title that
  // itself contains a quote is still read whole. A part that isn't found stays empty.
  WestonView view;
  size_t role = line.find("(role ");
  if (role != std::string::npos) view.role = line.substr(role + 6, line.find(',', role) - role - 6);
  const std::string window = "top-level window '";
  size_t title = line.find(window);
  if (title != std::string::npos) {
    size_t from = title + window.size();
    view.title = line.substr(from, line.rfind("' of ") - from);
  }
  return view;
}

}  // namespace

Weston::Started Weston::Start() {
  // weston-debug is checked here as well because Views runs it later.
  for (const char* command : {"weston", "weston-debug"}) {
    if (!CommandExists(command)) {
      error_ = std::string(command) + " is not installed";
      return Started::NotInstalled;
    }
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "w16-weston-XXXXXX").string();
  // mkdtemp replaces the X's in pattern in place. folder_ is set only after it succeeds, so Stop
  // never removes a folder that wasn't created here.
  if (!mkdtemp(pattern.data())) {
    error_ = "no runtime folder";
    return Started::Failed;
  }
  folder_ = pattern;
  chmod(folder_.c_str(), 0700);
  char background[16];
  // The mask keeps the colour to six digits, so the text has 10 characters and fits the buffer
  // with its terminator.
  std::snprintf(background, sizeof background, "0xff%06x", background_ & 0xFFFFFF);
  // Never idle: weston would lock its screen after five minutes.
  std::ofstream(folder_ + "/weston.ini")
      << "[core]\nidle-time=0\n[shell]\npanel-position=none\nbackground-color=" << background
      << "\nanimation=none\nclose-animation=none\nstartup-animation=none\n"
         "focus-animation=none\n";
  std::vector<std::string> env = {"DISPLAY=" + xDisplay_, "XDG_RUNTIME_DIR=" + folder_,
                                  "PATH=/usr/bin:/bin"};
  // The socket name can be fixed because it is resolved inside this instance's own runtime folder.
  if (!weston_.Start("/usr/bin/weston",
                     {"--backend=x11-backend.so", "--use-pixman", "--debug",
                      "--output-count=" + std::to_string(outputs_),
                      "--width=" + std::to_string(width_), "--height=" + std::to_string(height_),
                      "--socket=wayland-w16", "--config=" + folder_ + "/weston.ini"},
                     env)) {
    // Messages that end in ": " are completed by error(), which appends weston's own error output.
    error_ = "weston would not start: ";
    return Started::Failed;
  }
  // Has to come before the background check, which looks for each output at its final place on the
  // root window.
  if (!PlaceOutputs()) return Started::Failed;
  // The wait also ends when weston exits, so a crash is reported at once rather than after 10
  // seconds. Running() is then asked again to tell the two outcomes apart.
  if (!Within(10000, [&] { return !weston_.Running() || ShowsBackground(); }) ||
      !weston_.Running()) {
    error_ = "weston did not show its background on every output: ";
    return Started::Failed;
  }
  return Started::Yes;
}

// Output N's window goes N widths to the right (weston makes each at 0,0 and
// there is no window manager to place them).
bool Weston::PlaceOutputs() {
  XConnection x(xDisplay_);
  if (!x.display) {
    error_ = "cannot connect to " + xDisplay_;
    return false;
  }
  for (int i = 0; i < outputs_; ++i) {
    std::string name = "Weston Compositor - screen" + std::to_string(i);
    Window window = 0;
    // The assignment inside the condition keeps the window found. It's still 0 if weston exited or
    // the time ran out.
    if (!Within(10000, [&] { return !weston_.Running() || (window = Named(x.display, name)); }) ||
        !window) {
      error_ = "no X window " + name + " came up: ";
      return false;
    }
    // With a width of 640, screen0 goes to x = 0 and screen1 to x = 640.
    XMoveWindow(x.display, window, i * width_, 0);
  }
  // Waits until the server has processed the moves before the connection closes.
  XSync(x.display, False);
  return true;
}

// The desktop shell has drawn every output: a corner pixel of each shows the
// background (the pointer's image starts at the top-left).
bool Weston::ShowsBackground() const {
  XConnection x(xDisplay_);
  if (!x.display) return false;
  for (int i = 0; i < outputs_; ++i) {
    // Reads one pixel, 2 in from the right and bottom edges of each output: at 640 x 480 these are
    // (638, 478) and (1278, 478). An image of the root includes the windows on it.
    XImage* image = XGetImage(x.display, DefaultRootWindow(x.display), (i + 1) * width_ - 2,
                              height_ - 2, 1, 1, AllPlanes, ZPixmap);
    if (!image) return false;
    unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    // Only the low 24 bits are compared, so extra bits in the pixel or the given colour don't
    // matter.
    if ((pixel & 0xFFFFFF) != (background_ & 0xFFFFFF)) return false;
  }
  return true;
}

// Also called by the destructor. Clearing folder_ makes a second call skip the removal.
void Weston::Stop() {
  if (weston_.pid() > 0) {
    // Asked to end, it ends its own clients too.
    weston_.Signal(SIGTERM);
    // SIGTERM gets 3 seconds to work before weston is killed.
    if (!weston_.Wait(3000)) weston_.Kill();
  }
  if (!folder_.empty()) {
    // The error code overload keeps a failed removal from throwing, which matters because the
    // destructor runs this.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    folder_.clear();
  }
}

std::vector<std::string> Weston::Environment() const {
  return {"WAYLAND_DISPLAY=wayland-w16", "XDG_RUNTIME_DIR=" + folder_};
}

std::vector<WestonView> Weston::Views() const {
  std::vector<std::string> env = Environment();
  env.emplace_back("PATH=/usr/bin:/bin");
  ChildRun run = RunChild("/usr/bin/weston-debug", {"scene-graph"}, env, 5000);
  std::vector<WestonView> views;
  // A failed run gives an empty list, the same as a scene graph without views.
  if (run.status != 0) return views;
  std::istringstream lines(run.output);
  std::string line;
  while (std::getline(lines, line)) {
    // A view's heading starts a new entry, and position lines that follow fill in the latest one.
    // A position that comes before any heading is ignored.
    if (line.find("View ") != std::string::npos && line.find("(role ") != std::string::npos) {
      views.push_back(ReadView(line));
    } else if (!views.empty() && line.find("position: ") != std::string::npos) {
      ReadPosition(line, &views.back());
    }
  }
  return views;
}

}  // namespace w16::testing
