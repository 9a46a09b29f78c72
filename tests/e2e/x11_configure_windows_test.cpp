// The configure dialog on a desktop with a real window manager (openbox):
// each of the program's windows is an ordinary managed window, nothing is
// grabbed, and what each window shows equals the same part of a headless
// snapshot of the same run.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "e2e/x11_program_fixture.h"
#include "picture/picture_load.h"
#include "picture/snapshot_png.h"

// After gtest, whose names Xlib's macros (None, Bool) would break.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace w16::testing {
namespace {

using namespace std::chrono_literals;

// Drives the dialog with xdotool under a real window manager and replays the same input in a
// headless run, whose snapshot is the model for what each window must show and where. One X server
// and one openbox serve the suite, while every test has its own program and temporary folder.
// StartConfigure comes first, since it fills configure_ and waits for the focus that typed keys
// need; later windows are found by their position in Clients(). X answers late, so changes are
// awaited with Eventually rather than checked once.
constexpr int kWidth = 800, kHeight = 600;
constexpr const char* kConfigureTitle = "Screen Saver";
constexpr uint8_t kMagenta[3] = {255, 0, 255};  // the desktop: a static colour no dialog uses

// A point in root pixels or in a picture; Locate uses (-1, -1) for "not found".
struct Place {
  int x = 0, y = 0;
};

class ConfigureOnDesktop : public X11ProgramTest {
 protected:
  static void SetUpTestSuite() {
    StartServer(kWidth, kHeight);
    // Either return leaves wm_ null; SetUp then skips the test.
    if (started_ != Xvfb::Started::Yes || !CommandExists("openbox")) return;
    wm_ = new Child;
    // A home of its own, so that openbox doesn't pick up the configuration of whoever runs the
    // tests.
    std::string home = (std::filesystem::temp_directory_path() / "x11-openbox-home").string();
    std::filesystem::create_directories(home);
    if (!wm_->Start("/usr/bin/openbox", {},
                    {"DISPLAY=" + server_->name(), "HOME=" + home, "PATH=/usr/bin:/bin"})) {
      // A non-null wm_ has to mean that openbox was started, so a failed start takes the object
      // away again.
      delete wm_;
      wm_ = nullptr;
    }
  }
  static void TearDownTestSuite() {
    // openbox is a client of the display, so it goes before the base class tears its part down.
    delete wm_;
    wm_ = nullptr;
    X11ProgramTest::TearDownTestSuite();
  }

  void SetUp() override {
    X11ProgramTest::SetUp();
    // A skip or failure in the base SetUp returns from that function alone, so it has to be looked
    // for here.
    if (IsSkipped() || HasFatalFailure()) return;
    if (!wm_)
      GTEST_SKIP() << "openbox is not installed: the desktop-window tests need a window manager";
    // Starting the process isn't enough: a window mapped before openbox has taken the display
    // would not be managed from the start.
    ASSERT_TRUE(Eventually([&] { return WindowManagerUp(); }))
        << "openbox did not take the display";
    RgbImage desktop{kWidth, kHeight, std::vector<uint8_t>(size_t(kWidth) * kHeight * 3)};
    for (int i = 0; i < kWidth * kHeight; ++i)
      std::copy_n(kMagenta, 3, &desktop.rgb[size_t(i) * 3]);
    std::string error;
    ASSERT_TRUE(WritePng(Path("desktop.png"), desktop, &error)) << error;
  }

  // The test's environment with the plain desktop; extra settings replace
  // those of the same name.
  std::vector<std::string> Settings(const std::vector<std::string>& extra = {}) const {
    std::vector<std::string> env = Environment({"W16_PICTURE=" + Path("desktop.png")});
    for (const std::string& setting : extra) {
      // The name keeps its '=', so W16_RUN= can't match a longer name. Every extra setting needs
      // an '=': without one the name would be empty and match every entry.
      std::string name = setting.substr(0, setting.find('=') + 1);
      std::erase_if(env, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
      env.push_back(setting);
    }
    return env;
  }

  // "sludger /c" on the desktop, once its configure window is up.
  void StartConfigure() {
    ASSERT_TRUE(program_.Start(W16_BUILD_DIR "/sludger", {"/c"}, Settings())) << program_.errors();
    // The wait also ends when the program does, so a failed start is reported at once with its
    // status and stderr.
    ASSERT_TRUE(Eventually([&] { return Clients().size() == 1 || !program_.Running(); }))
        << "no window came up";
    ASSERT_TRUE(program_.Running())
        << "it ended with " << program_.status() << ": " << program_.errors();
    configure_ = Clients()[0];
    // xdotool's keys go to the window with the focus; sent earlier they would miss the dialog.
    ASSERT_TRUE(Eventually([&] { return Focused() == configure_; }))
        << "the window never got the focus";
    std::this_thread::sleep_for(200ms);  // its first frame
  }

  // The same run headless, with the keys as a script: the snapshot at the end.
  RgbImage HeadlessSnapshot(const std::string& script, const std::string& name, int status = 124) {
    // The name keeps script, snapshot and profile folder apart, so two runs in one test need
    // different names. The separate profile also keeps this run's control.ini away from the one
    // the windowed program writes.
    std::string input = WriteFile(name + ".txt", script);
    std::filesystem::create_directories(Path(name));
    ChildRun run = RunChild(
        W16_BUILD_DIR "/sludger", {"/c"},
        Settings({"W16_DISPLAY=headless", "W16_SCREEN=800x600", "W16_RUN=5s", "W16_INPUT=" + input,
                  "W16_SNAPSHOT=" + Path(name + ".png"), "W16_PROFILE_DIR=" + Path(name)}));
    // 124 means that the run limit ended it with the dialog still open, which is what a snapshot
    // of the dialog needs. A script that closes the dialog passes the status it expects instead.
    EXPECT_EQ(run.status, status) << run.errors;
    RgbImage shot;
    std::string error;
    EXPECT_TRUE(LoadPicture(Path(name + ".png"), &shot, &error)) << error;
    return shot;
  }

  // The windows the window manager manages, oldest first.
  std::vector<Window> Clients() {
    std::vector<Window> out;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    Atom list = XInternAtom(display_, "_NET_CLIENT_LIST", False);
    if (XGetWindowProperty(display_, DefaultRootWindow(display_), list, 0, 1024, False, XA_WINDOW,
                           &type, &format, &count, &after, &data) == Success &&
        data) {
      // Xlib hands 32-bit property items over as longs, which take 8 bytes each on 64-bit Linux,
      // so the data must not be read as 32-bit integers.
      auto* windows = reinterpret_cast<unsigned long*>(data);
      out.assign(windows, windows + count);
      XFree(data);
    }
    return out;
  }

  // A window manager that follows the EWMH standard puts this property on the root window; until
  // then the request yields no item.
  bool WindowManagerUp() {
    Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    bool up = XGetWindowProperty(display_, DefaultRootWindow(display_), check, 0, 1, False,
                                 XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
              data && count == 1;
    if (data) XFree(data);
    return up;
  }

  Window Focused() {
    Window w;
    int revert;
    XGetInputFocus(display_, &w, &revert);
    // With no window focused this is None or PointerRoot, which equals no client window.
    return w;
  }

  // The type is part of the request: if the property is stored with another type, X returns no
  // items and the text stays empty. That is how a test tells a UTF8_STRING title from a STRING
  // one.
  std::string TextProperty(Window w, const char* name, const char* typeName) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(display_, w, XInternAtom(display_, name, False), 0, 1024, False,
                           XInternAtom(display_, typeName, False), &type, &format, &count, &after,
                           &data) == Success &&
        data) {
      text.assign(reinterpret_cast<char*>(data), count);
      XFree(data);
    }
    return text;
  }

  // Like TextProperty, but for 32-bit items, read as longs for the reason given in Clients. A
  // missing property gives an empty list, so callers check the size before indexing.
  std::vector<long> LongsProperty(Window w, const char* name, Atom wanted) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::vector<long> out;
    if (XGetWindowProperty(display_, w, XInternAtom(display_, name, False), 0, 16, False, wanted,
                           &type, &format, &count, &after, &data) == Success &&
        data) {
      auto* values = reinterpret_cast<long*>(data);
      out.assign(values, values + count);
      XFree(data);
    }
    return out;
  }

  Window TransientFor(Window w) {
    Window owner = 0;
    return XGetTransientForHint(display_, w, &owner) ? owner : 0;
  }

  // The corner of the client area in root pixels, inside the frame that the window manager adds.
  Place RootPlace(Window w) {
    Place p;
    Window child;
    XTranslateCoordinates(display_, w, DefaultRootWindow(display_), 0, 0, &p.x, &p.y, &child);
    return p;
  }

  // Where the frame's outer corner is: where the program asked to be.
  Place FramePlace(Window w) {
    Place p = RootPlace(w);
    // The extents come as left, right, top, bottom, so 0 and 2 lead to the outer corner. A client
    // area at (105,124) with extents 1, 1, 20, 5 has its frame at (104,104). Without extents the
    // client's own corner stands.
    std::vector<long> extents = LongsProperty(w, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    if (extents.size() == 4) {
      p.x -= static_cast<int>(extents[0]);
      p.y -= static_cast<int>(extents[2]);
    }
    return p;
  }

  // The window's pixels against the snapshot's at the window's emulated place.
  // Where another window covers it (over, in root pixels) the server has
  // no pixels of it to read back.
  void ExpectShowsSnapshot(Window w, const RgbImage& snapshot, Place at, const std::string& name,
                           Window over = 0) {
    RgbImage shot;
    // The window paints in its own time, so the picture is taken anew on each try until it matches
    // or the time is up.
    bool same = Eventually(
        [&] {
          shot = Screenshot(w);
          if (shot.empty()) return false;
          RgbImage expected = Crop(snapshot, at, shot.width, shot.height);
          if (over) {
            // The covered area is the other window with its frame: from the frame's outer corner
            // to the client's far edge plus the right and bottom extents.
            Place origin = RootPlace(w), corner = FramePlace(over);
            XWindowAttributes a;
            XGetWindowAttributes(display_, over, &a);
            Place overOrigin = RootPlace(over);
            std::vector<long> extents = LongsProperty(over, "_NET_FRAME_EXTENTS", XA_CARDINAL);
            // Missing extents count as a frame of no width, which keeps the indexing below valid.
            extents.resize(4, 0);
            int right = overOrigin.x + a.width + static_cast<int>(extents[1]);
            int bottom = overOrigin.y + a.height + static_cast<int>(extents[3]);
            for (int y = corner.y; y < bottom; ++y)
              for (int x = corner.x; x < right; ++x) {
                // From root pixels to pixels of this window: with the window at (100,120), root
                // pixel (200,150) is its pixel (100,30). The expected pixel is copied over the
                // covered one, so it can't count as a difference; parts of the cover outside the
                // window are left out.
                int sx = x - origin.x, sy = y - origin.y;
                if (sx >= 0 && sy >= 0 && sx < shot.width && sy < shot.height)
                  std::copy_n(expected.pixel(sx, sy), 3, shot.pixel(sx, sy));
              }
          }
          return DifferingPixels(shot, expected) == 0;
        },
        2000);
    EXPECT_TRUE(same) << name << ": the window does not show the headless snapshot's pixels at ("
                      << at.x << ", " << at.y << ")";
    // Both pictures are kept for comparing by eye. The expected one is cropped again because the
    // one above lived inside the lambda.
    if (!same && !shot.empty()) {
      Keep(shot, name + "-window");
      Keep(Crop(snapshot, at, shot.width, shot.height), name + "-expected");
    }
  }

  // Where in the image the part shows, or (-1, -1).
  static Place Locate(const RgbImage& part, const RgbImage& image) {
    // Tries every position from the top left and wants each pixel equal; a position is given up at
    // its first differing row. A part larger than the image never enters the loops and gives (-1,
    // -1).
    for (int y = 0; y + part.height <= image.height; ++y)
      for (int x = 0; x + part.width <= image.width; ++x) {
        bool same = true;
        for (int row = 0; row < part.height && same; ++row)
          same = std::equal(part.pixel(0, row), part.pixel(0, row) + size_t(part.width) * 3,
                            image.pixel(x, y + row));
        if (same) return Place{x, y};
      }
    return Place{-1, -1};
  }

  static RgbImage Crop(const RgbImage& image, Place at, int width, int height) {
    // Starts out black and keeps that where the crop reaches past the image, so the result has the
    // requested size in any case.
    RgbImage out{width, height, std::vector<uint8_t>(size_t(width) * height * 3)};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (at.x + x >= 0 && at.x + x < image.width && at.y + y >= 0 && at.y + y < image.height)
          std::copy_n(image.pixel(at.x + x, at.y + y), 3, out.pixel(x, y));
    return out;
  }

  // The smallest rectangle holding every pixel where a and b differ
  // (b may be the plain desktop).
  static std::array<int, 4> DifferenceBox(const RgbImage& a, const uint8_t* desktop,
                                          const RgbImage* b = nullptr) {
    // Starts inside out, so the first differing pixel sets all four edges. Right and bottom are
    // one past the last pixel: differences at (3,4) and (10,6) give {3, 4, 11, 7}. Pictures
    // without a difference leave {width, height, 0, 0}.
    std::array<int, 4> box{a.width, a.height, 0, 0};
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) {
        const uint8_t* other = b ? b->pixel(x, y) : desktop;
        if (std::equal(other, other + 3, a.pixel(x, y))) continue;
        box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x + 1),
               std::max(box[3], y + 1)};
      }
    return box;
  }

  // A viewable override-redirect top-level window larger than a pixel (the
  // window manager keeps a few of one pixel), or 0.
  Window Unmanaged() {
    // Menus bypass the window manager and so are missing from Clients(). XQueryTree lists children
    // from bottom to top, so the last match is the topmost.
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &n)) return 0;
    for (unsigned int i = 0; i < n; ++i) {
      XWindowAttributes a;
      if (XGetWindowAttributes(display_, children[i], &a) && a.override_redirect &&
          a.map_state == IsViewable && a.width > 1 && a.height > 1)
        found = children[i];
    }
    if (children) XFree(children);
    return found;
  }

  void Close(Window w) {
    // A request to the window manager, sent to the root window with the two masks by which it
    // receives such messages. It is then up to the window manager to ask the window to close, as
    // its own close button does.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(display_, "_NET_CLOSE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = CurrentTime;
    e.xclient.data.l[1] = 2;  // as a pager or the user would
    XSendEvent(display_, DefaultRootWindow(display_), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &e);
    // Xlib holds requests back in a buffer; without the flush the message could wait there while
    // the test waits for its effect.
    XFlush(display_);
  }

  // A file that isn't there gives "", the same as an empty one, so tests that care about the
  // difference check for existence.
  std::string ControlIni(const std::string& folder) {
    std::ifstream in(folder + "/control.ini");
    std::stringstream text;
    text << in.rdbuf();
    return in ? text.str() : "";
  }

  static Child* wm_;
  Child program_;
  Window configure_ = 0;
};

Child* ConfigureOnDesktop::wm_ = nullptr;

TEST_F(ConfigureOnDesktop, OneManagedDialogWindowOfTheDialogsSizeAndTitleGrabbingNothing) {
  StartConfigure();
  std::this_thread::sleep_for(300ms);
  ASSERT_EQ(Clients().size(), 1u) << "more than the configure window came up";
  Window w = configure_;
  EXPECT_EQ(TextProperty(w, "_NET_WM_NAME", "UTF8_STRING"), kConfigureTitle);
  EXPECT_EQ(TextProperty(w, "WM_NAME", "STRING"), kConfigureTitle);
  std::vector<long> type = LongsProperty(w, "_NET_WM_WINDOW_TYPE", XA_ATOM);
  ASSERT_EQ(type.size(), 1u);
  EXPECT_EQ(static_cast<Atom>(type[0]), XInternAtom(display_, "_NET_WM_WINDOW_TYPE_DIALOG", False));
  std::vector<long> extents = LongsProperty(w, "_NET_FRAME_EXTENTS", XA_CARDINAL);
  ASSERT_EQ(extents.size(), 4u);
  // The dialog's own caption, with its system menu box, is its one title bar.
  EXPECT_EQ(extents, (std::vector<long>{0, 0, 0, 0})) << "the window manager framed it too";

  // Another client can take the keyboard and the pointer.
  Window root = DefaultRootWindow(display_);
  EXPECT_EQ(XGrabKeyboard(display_, root, False, GrabModeAsync, GrabModeAsync, CurrentTime),
            GrabSuccess);
  EXPECT_EQ(XGrabPointer(display_, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, 0, 0,
                         CurrentTime),
            GrabSuccess);
  XUngrabKeyboard(display_, CurrentTime);
  XUngrabPointer(display_, CurrentTime);
  XSync(display_, False);

  // The window is the dialog: its size and place are the dialog's on the
  // headless screen, and so are its pixels.
  RgbImage headless = HeadlessSnapshot("", "headless");
  std::array<int, 4> dialog = DifferenceBox(headless, kMagenta);
  XWindowAttributes a;
  ASSERT_TRUE(XGetWindowAttributes(display_, w, &a));
  Place frame = FramePlace(w);
  EXPECT_EQ((std::array{frame.x, frame.y, frame.x + a.width, frame.y + a.height}), dialog);
  ExpectShowsSnapshot(w, headless, Place{dialog[0], dialog[1]}, "configure");
}

TEST_F(ConfigureOnDesktop, MovedItKeepsDrawingAndOpensItsMessageBoxWhereItNowIs) {
  StartConfigure();
  Place before = FramePlace(configure_);
  RgbImage headless = HeadlessSnapshot("", "headless");
  Xdotool("windowmove " + std::to_string(configure_) + " " + std::to_string(before.x + 150) + " " +
          std::to_string(before.y + 100));
  ASSERT_TRUE(Eventually([&] { return FramePlace(configure_).x != before.x; }))
      << "the window did not move";
  Place moved = FramePlace(configure_);
  // Measured and not taken as (150,100), since the window manager decides where the window really
  // ends up.
  Place delta{moved.x - before.x, moved.y - before.y};
  // Typing in it draws into it where it is now.
  Xdotool("type 77");
  RgbImage typed = HeadlessSnapshot("100 type 77\n", "typed");
  // The headless dialog never moved, so its pixels are still sought at the old place.
  ExpectShowsSnapshot(configure_, typed, before, "moved");

  Xdotool("key alt+a");
  ASSERT_TRUE(Eventually([&] { return Clients().size() == 2; })) << "the About box did not come up";
  Window box = Clients()[1];
  EXPECT_EQ(TransientFor(box), configure_);
  EXPECT_EQ(TextProperty(box, "_NET_WM_NAME", "UTF8_STRING"), "Dripfall");
  // Replays the whole input from the start, as each headless run is a new program.
  RgbImage withBox = HeadlessSnapshot("100 type 77\n200 key Alt+A\n", "about");
  // The box shows a part of the headless screen; it stands where that part
  // is, moved as its owner was.
  RgbImage shot;
  Place found{-1, -1};
  ASSERT_TRUE(Eventually(
      [&] {
        shot = Screenshot(box);
        found = Locate(shot, withBox);
        return found.x >= 0;
      },
      2000))
      << "the box does not show the headless run's box";
  Place at = FramePlace(box);
  // The box keeps its place relative to its owner: found at (300,250) in the snapshot, with the
  // owner moved by (150,100), it must stand at (450,350).
  EXPECT_EQ(at.x, found.x + delta.x);
  EXPECT_EQ(at.y, found.y + delta.y);
  Xdotool("key Return");
  EXPECT_TRUE(Eventually([&] { return Clients().size() == 1; })) << "Enter did not close the box";
  Xdotool("key Escape");
  EXPECT_TRUE(program_.Wait(3000)) << "Escape did not end the configure dialog";
}

TEST_F(ConfigureOnDesktop, KeyboardOnlyConfigurationWritesWhatAHeadlessRunWrites) {
  StartConfigure();
  // Speed, the Quarter and Horizontal Split boxes by their mnemonics, OK.
  Xdotool("type 77");
  Xdotool("key alt+q");
  Xdotool("key alt+h");
  Xdotool("key Return");
  ASSERT_TRUE(program_.Wait(3000)) << "Enter did not end the configure dialog";
  EXPECT_EQ(program_.status(), 1) << program_.errors();
  // The same keys, spread out in time and ended with Enter, so this run finishes with status 1 as
  // the windowed one did.
  HeadlessSnapshot("100 type 77\n200 key Alt+Q\n300 key Alt+H\n500 key Enter\n", "headless", 1);
  std::string written = ControlIni(dir_.string());
  // Checked before the two files are compared, because two empty files would be equal as well.
  for (const char* setting : {"speed=77", "Quarter=0", "Horizontal=0"})
    EXPECT_NE(written.find(setting), std::string::npos) << setting << " is not in\n" << written;
  EXPECT_EQ(written, ControlIni(Path("headless")));
}

TEST_F(ConfigureOnDesktop, ChangePasswordAndItsHelpAreFurtherWindows) {
  StartConfigure();
  // Password Protected on, then back to Set Password and press it.
  Xdotool("key alt+p");
  Xdotool("key shift+Tab");
  Xdotool("key space");
  ASSERT_TRUE(Eventually([&] { return Clients().size() == 2; }))
      << "Change Password did not come up";
  Window dialog = Clients()[1];
  EXPECT_EQ(TextProperty(dialog, "_NET_WM_NAME", "UTF8_STRING"), "Change Password");
  EXPECT_EQ(TransientFor(dialog), configure_);
  EXPECT_TRUE(Eventually([&] { return Focused() == dialog; }))
      << "Change Password did not get the focus";
  RgbImage headless =
      HeadlessSnapshot("100 key Alt+P\n200 key Shift+Tab\n300 key Space\n", "headless");
  // The new dialog lies over its owner, so it is passed as the cover and its area is left out of
  // the comparison.
  ExpectShowsSnapshot(configure_, headless, FramePlace(configure_), "owner", dialog);
  RgbImage shot = Screenshot(dialog);
  Place found = Locate(shot, headless);
  Place at = FramePlace(dialog);
  EXPECT_EQ((std::pair{at.x, at.y}), (std::pair{found.x, found.y}))
      << "Change Password does not stand where, or show what, the headless run has";

  // While it is open its owner takes no input: a click there does nothing,
  // and the focus goes back to the dialog.
  Place owner = RootPlace(configure_);
  Xdotool("mousemove " + std::to_string(owner.x + 5) + " " + std::to_string(owner.y + 40) +
          " click 1");
  // Gives the click time to do harm; checked at once, the focus might simply not have changed yet.
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(Eventually([&] { return Focused() == dialog; }))
      << "the disabled owner kept the focus";
  // Its Help opens the help viewer, one more window, which the window
  // manager's close button closes.
  std::filesystem::copy_file(W16_SOURCE_DIR "/docs/control.hlp", Path("control.hlp"));
  Xdotool("key F1");
  ASSERT_TRUE(Eventually([&] { return Clients().size() == 3; }))
      << "the help viewer did not come up";
  Window help = Clients()[2];
  EXPECT_EQ(TextProperty(help, "_NET_WM_NAME", "UTF8_STRING"), "Help");
  Close(help);
  EXPECT_TRUE(Eventually([&] { return Clients().size() == 2; }))
      << "the close button left the help viewer open";
  // The Escape that follows goes to whichever window has the focus, so it must be this dialog's
  // turn first.
  ASSERT_TRUE(Eventually([&] { return Focused() == dialog; }))
      << "the focus did not come back to Change Password";

  Xdotool("key Escape");
  EXPECT_TRUE(Eventually([&] { return Clients().size() == 1; }))
      << "Escape did not close Change Password";
  // One Escape for each window, sent after the window before it has gone.
  Xdotool("key Escape");
  EXPECT_TRUE(program_.Wait(3000));
}

// The program draws Change Password over its owner on its one screen; the
// user may put the dialog elsewhere. Its owner then shows none of it: where
// the dialog stands on the screen the owner keeps what it showed before
// (Set Password as Space held it), and once the dialog is closed it shows
// the repainted screen's pixels again.
TEST_F(ConfigureOnDesktop, AnOwnerShowsNoGhostOfChangePasswordMovedOffIt) {
  StartConfigure();
  const std::string held = "100 key Alt+P\n200 key Shift+Tab\n300 keydown Space\n";
  const std::string opened = held + "400 keyup Space\n";
  Place owner = FramePlace(configure_);
  Xdotool("key alt+p");
  Xdotool("key shift+Tab");
  Xdotool("keydown space");
  RgbImage pressed = HeadlessSnapshot(held, "pressed");
  ExpectShowsSnapshot(configure_, pressed, owner, "held");
  Xdotool("keyup space");
  ASSERT_TRUE(Eventually([&] { return Clients().size() == 2; }))
      << "Change Password did not come up";
  Window dialog = Clients()[1];
  RgbImage open = HeadlessSnapshot(opened, "opened");
  RgbImage shot;
  Place on{-1, -1};  // where it stands on the screen
  ASSERT_TRUE(Eventually(
      [&] {
        shot = Screenshot(dialog);
        on = Locate(shot, open);
        return on.x >= 0;
      },
      2000))
      << "Change Password does not show the headless run's";
  XWindowAttributes a;
  XGetWindowAttributes(display_, configure_, &a);
  Xdotool("windowmove " + std::to_string(dialog) + " " + std::to_string(owner.x + a.width + 10) +
          " " + std::to_string(owner.y));
  ASSERT_TRUE(Eventually([&] { return FramePlace(dialog).x >= owner.x + a.width; }))
      << "Change Password did not move";
  // The screen as the owner should show it: Change Password's part as it
  // was just before the dialog came.
  RgbImage expected = open;
  for (int y = on.y; y < on.y + shot.height; ++y)
    for (int x = on.x; x < on.x + shot.width; ++x)
      std::copy_n(pressed.pixel(x, y), 3, expected.pixel(x, y));
  ExpectShowsSnapshot(configure_, expected, owner, "uncovered");
  Xdotool("key Escape");
  ASSERT_TRUE(Eventually([&] { return Clients().size() == 1; }))
      << "Escape did not close Change Password";
  ExpectShowsSnapshot(configure_, HeadlessSnapshot(opened + "600 key Escape\n", "closed"), owner,
                      "closed");
}

TEST_F(ConfigureOnDesktop, TheSystemMenuOpensWhereTheDialogShowsIt) {
  StartConfigure();
  // Two corners for one spot: the real click counts 8 pixels from the client area, while the
  // headless dialog has no outer frame and starts at the frame's corner.
  Place client = RootPlace(configure_), frame = FramePlace(configure_);
  // The system menu box is the emulated caption's first square.
  Xdotool("mousemove " + std::to_string(client.x + 8) + " " + std::to_string(client.y + 8) +
          " click 1");
  Window menu = 0;
  ASSERT_TRUE(Eventually([&] { return (menu = Unmanaged()) != 0; })) << "no menu came up";
  RgbImage headless = HeadlessSnapshot(
      "100 click " + std::to_string(frame.x + 8) + " " + std::to_string(frame.y + 8) + " left\n",
      "menu");
  RgbImage shot;
  Place found{-1, -1};
  ASSERT_TRUE(Eventually(
      [&] {
        shot = Screenshot(menu);
        found = Locate(shot, headless);
        return found.x >= 0;
      },
      2000))
      << "the menu does not show the headless run's menu";
  // Over the place where the dialog's own window shows it.
  Place at = RootPlace(menu);
  // The menu's offset in the headless dialog is carried over to the real client area. With the
  // frame at (250,180), the client at (251,200) and the menu found at (252,205), it must stand at
  // (253,225).
  EXPECT_EQ((std::pair{at.x, at.y}),
            (std::pair{client.x + found.x - frame.x, client.y + found.y - frame.y}));
  // The first Escape closes the menu, the second the dialog; the wait between them keeps both from
  // reaching the menu.
  Xdotool("key Escape");
  EXPECT_TRUE(Eventually([&] { return Unmanaged() == 0; })) << "Escape did not close the menu";
  Xdotool("key Escape");
  EXPECT_TRUE(program_.Wait(3000));
}

TEST_F(ConfigureOnDesktop, TheCloseButtonWritesNothingAndEndsAsCancelDoes) {
  const struct {
    const char* name;
    bool closeButton;
  } cases[] = {{"Cancel (Escape)", false}, {"the window manager's close button", true}};
  // Both statuses are kept so that the two endings can be compared with each other, with no fixed
  // number for Cancel.
  int statuses[2] = {-1, -1};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(cases[i].name);
    // Each round starts without the file, so finding one afterwards means that this round wrote
    // it.
    std::filesystem::remove(Path("control.ini"));
    StartConfigure();
    Xdotool("type 77");  // a change that OK would write
    if (cases[i].closeButton)
      Close(configure_);
    else
      Xdotool("key Escape");
    ASSERT_TRUE(program_.Wait(3000)) << "it did not end";
    statuses[i] = program_.status();
    EXPECT_FALSE(std::filesystem::exists(Path("control.ini"))) << ControlIni(dir_.string());
  }
  EXPECT_EQ(statuses[1], statuses[0]);
}

}  // namespace
}  // namespace w16::testing
