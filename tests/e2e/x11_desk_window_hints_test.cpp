// What the program's windows tell a real window manager (openbox) on a
// desktop: one title bar each (the program's own caption, with its system
// menu box), moved by a drag of that caption and closed from it, nothing to
// resize or maximise, a class per program with its process and machine,
// and each window transient for the one it belongs to.
#include <gtest/gtest.h>

// After gtest, whose names Xlib's macros (None, Bool) would break.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "e2e/x11_program_fixture.h"
#include "support/saver_programs.h"

namespace w16::testing {
namespace {

using namespace std::chrono_literals;

constexpr int kWidth = 800, kHeight = 600;
constexpr uint32_t kActiveCaption = 0x000080;

class DeskWindowHints : public X11ProgramTest {
 protected:
  static void SetUpTestSuite() {
    StartServer(kWidth, kHeight);
    if (started_ != Xvfb::Started::Yes || !CommandExists("openbox")) return;
    // A home kept between runs, as openbox's first start in a new one is slow.
    home_ = new std::string((std::filesystem::temp_directory_path() / "x11-openbox-home").string());
    std::filesystem::create_directories(*home_);
    wm_ = new Child;
    wm_->Start("/usr/bin/openbox", {},
               {"DISPLAY=" + server_->name(), "HOME=" + *home_, "PATH=/usr/bin:/bin"});
  }
  static void TearDownTestSuite() {
    delete wm_;
    wm_ = nullptr;
    delete home_;
    home_ = nullptr;
    X11ProgramTest::TearDownTestSuite();
  }

  void SetUp() override {
    X11ProgramTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (!wm_) GTEST_SKIP() << "openbox is not installed (scripts/install-deps.sh installs it)";
    // Managing windows, once it names itself on the root.
    ASSERT_TRUE(Eventually([&] {
      return !Windows(DefaultRootWindow(display_), "_NET_SUPPORTING_WM_CHECK").empty();
    })) << "openbox did not take the screen";
    // And it manages windows by now: it names itself before it is ready,
    // and a window mapped meanwhile it may never manage.
    Window probe =
        XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 10, 10, 0, 0, 0);
    bool managed = false;
    for (int attempt = 0; attempt < 10 && !managed; ++attempt) {
      XUnmapWindow(display_, probe);
      XMapWindow(display_, probe);
      XSync(display_, False);
      managed = Eventually([&] { return Clients().size() == 1; }, 500);
    }
    ASSERT_TRUE(managed) << "openbox manages nothing: " << wm_->errors();
    XDestroyWindow(display_, probe);
    XSync(display_, False);
    ASSERT_TRUE(Eventually([&] { return Clients().empty(); }));
  }

  // Starts the program and waits until the window manager manages count
  // windows of it.
  void StartProgram(const std::string& program, const std::vector<std::string>& args,
                    size_t count = 1, const std::vector<std::string>& extra = {}) {
    size_t before = Clients().size();
    ASSERT_TRUE(program_.Start(std::string(W16_BUILD_DIR "/") + program, args, Environment(extra)))
        << program_.errors();
    ASSERT_TRUE(Eventually([&] {
      return Clients().size() == before + count || !program_.Running();
    })) << "its window did not come up";
    ASSERT_TRUE(program_.Running()) << program_.status() << ": " << program_.errors();
    Window newest = Clients().back();
    ASSERT_TRUE(Eventually([&] { return Focused() == newest; })) << "it never got the focus";
    std::this_thread::sleep_for(300ms);  // its first frame
  }
  void EndProgram() {
    program_.Kill();
    ASSERT_TRUE(Eventually([&] { return Clients().size() == others_; }));
  }
  Window Focused() {
    Window w;
    int revert;
    XGetInputFocus(display_, &w, &revert);
    return w;
  }

  std::vector<Window> Clients() { return Windows(DefaultRootWindow(display_), "_NET_CLIENT_LIST"); }
  std::vector<Window> Windows(Window w, const char* name) {
    std::vector<unsigned long> v = Longs(w, name, XA_WINDOW);
    return {v.begin(), v.end()};
  }
  std::vector<unsigned long> Longs(Window w, const char* name, Atom wanted, long most = 1024) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::vector<unsigned long> out;
    if (XGetWindowProperty(display_, w, XInternAtom(display_, name, False), 0, most, False, wanted,
                           &type, &format, &count, &after, &data) == Success &&
        data) {
      auto* values = reinterpret_cast<unsigned long*>(data);
      out.assign(values, values + count);
      XFree(data);
    }
    return out;
  }
  Window TransientFor(Window w) {
    Window owner = 0;
    return XGetTransientForHint(display_, w, &owner) ? owner : 0;
  }
  std::pair<int, int> RootPlace(Window w) {
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display_, w, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    return {x, y};
  }

  static Child* wm_;
  static std::string* home_;
  Child program_;
  size_t others_ = 0;  // the windows of other programs the test made
};

Child* DeskWindowHints::wm_ = nullptr;
std::string* DeskWindowHints::home_ = nullptr;

TEST_F(DeskWindowHints, OneTitleBarAndNothingToMaximise) {
  StartProgram("sludger", {"/c"});
  if (HasFatalFailure()) return;
  Window dialog = Clients().back();
  EXPECT_EQ(Longs(dialog, "_NET_FRAME_EXTENTS", XA_CARDINAL),
            (std::vector<unsigned long>{0, 0, 0, 0}))
      << "the window manager framed it as well";
  // What the screen shows: the program's own caption at the window's top,
  // and the desktop (black) right above it, where a frame's title would be.
  const auto [x, y] = RootPlace(dialog);
  RgbImage shot = Screenshot();
  Keep(shot, "desktop");
  XWindowAttributes a;
  ASSERT_TRUE(XGetWindowAttributes(display_, dialog, &a));
  EXPECT_GT(PixelsOfColour(shot, kActiveCaption, x, y, x + a.width, y + 20), a.width * 10)
      << "no caption of its own at its top";
  ASSERT_GE(y, 4);
  EXPECT_EQ(LitPixels(shot, x, y - 4, x + a.width, y), 0) << "a title bar above it";

  // Neither the dialog nor a preview window of one size offers to be
  // resized or maximised, to the window manager or in its menu.
  constexpr unsigned long kResize = 1ul << 1, kMaximise = 1ul << 4;
  Atom motif = XInternAtom(display_, "_MOTIF_WM_HINTS", False);
  std::vector<unsigned long> hints = Longs(dialog, "_MOTIF_WM_HINTS", motif, 5);
  ASSERT_EQ(hints.size(), 5u) << "no hints for the window manager";
  EXPECT_EQ(hints[1] & (kResize | kMaximise), 0u);
  EndProgram();
  StartProgram("loomer", {"/s"}, 1, {"W16_SCREEN=320x200"});
  if (HasFatalFailure()) return;
  Window preview = Clients().back();
  hints = Longs(preview, "_MOTIF_WM_HINTS", motif, 5);
  ASSERT_EQ(hints.size(), 5u) << "no hints for the window manager";
  EXPECT_EQ(hints[1] & (kResize | kMaximise), 0u);
  EXPECT_NE(Longs(preview, "_NET_FRAME_EXTENTS", XA_CARDINAL),
            (std::vector<unsigned long>{0, 0, 0, 0}))
      << "the preview has no caption of its own: the window manager's is its title bar";
  for (Atom action : Longs(preview, "_NET_WM_ALLOWED_ACTIONS", XA_ATOM)) {
    char* name = XGetAtomName(display_, action);
    EXPECT_EQ(std::string(name).find("MAXIMIZE"), std::string::npos) << name;
    XFree(name);
  }
}

// The caption moves the window (the window manager does the move) and its
// system menu box opens the system menu, whose Close closes it.
TEST_F(DeskWindowHints, TheCaptionMovesTheWindowAndItsBoxClosesIt) {
  StartProgram("sludger", {"/c"});
  if (HasFatalFailure()) return;
  Window dialog = Clients().back();
  const std::pair<int, int> start = RootPlace(dialog);
  const int x = start.first, y = start.second;
  auto at = [](int px, int py) { return std::to_string(px) + " " + std::to_string(py); };
  Xdotool("mousemove " + at(x + 150, y + 10) + " mousedown 1");
  std::this_thread::sleep_for(200ms);
  Xdotool("mousemove " + at(x + 200, y + 40));
  std::this_thread::sleep_for(100ms);
  Xdotool("mousemove " + at(x + 250, y + 70));
  std::this_thread::sleep_for(100ms);
  Xdotool("mouseup 1");
  EXPECT_TRUE(Eventually(
      [&] {
        return RootPlace(dialog) == std::pair{x + 100, y + 60};
      },
      2000))
      << "dragged by (100, 60) it stands at " << RootPlace(dialog).first - x << ", "
      << RootPlace(dialog).second - y;
  auto [mx, my] = RootPlace(dialog);
  Xdotool("mousemove " + at(mx + 6, my + 6) + " click 1");
  std::this_thread::sleep_for(300ms);
  Xdotool("key c");
  EXPECT_TRUE(program_.Wait(3000)) << "the system menu's Close did not close it";
}

// The About box opens centred over its dialog, wherever the user moved it.
TEST_F(DeskWindowHints, TheAboutBoxOpensOverTheMovedDialog) {
  StartProgram("sludger", {"/c"});
  if (HasFatalFailure()) return;
  Window dialog = Clients().back();
  const std::pair<int, int> start = RootPlace(dialog);
  XMoveWindow(display_, dialog, start.first + 240, start.second + 150);  // as a drag would
  XSync(display_, False);
  ASSERT_TRUE(Eventually([&] { return RootPlace(dialog) != start; }));
  std::this_thread::sleep_for(200ms);
  Xdotool("key alt+a");
  ASSERT_TRUE(Eventually([&] { return Clients().size() == 2; })) << "no About box";
  Window box = Clients().back();
  auto centre = [&](Window w) {
    XWindowAttributes a;
    XGetWindowAttributes(display_, w, &a);
    auto [x, y] = RootPlace(w);
    return std::pair{x + a.width / 2, y + a.height / 2};
  };
  ASSERT_TRUE(Eventually(
      [&] {
        auto [bx, by] = centre(box);
        auto [dx, dy] = centre(dialog);
        return std::abs(bx - dx) <= 1 && std::abs(by - dy) <= 1;
      },
      2000))
      << "the box is centred at " << centre(box).first << ", " << centre(box).second
      << ", the dialog at " << centre(dialog).first << ", " << centre(dialog).second;
}

TEST_F(DeskWindowHints, EachProgramSaysWhoseItsWindowsAre) {
  char host[256] = {};
  ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
  for (const std::string& program : ShippedPrograms()) {
    SCOPED_TRACE(program);
    StartProgram(program, {"/c"});
    if (HasFatalFailure()) return;
    Window dialog = Clients().back();
    XClassHint hint{};
    ASSERT_TRUE(XGetClassHint(display_, dialog, &hint));
    std::string capital = program;
    capital[0] = static_cast<char>(capital[0] - 'a' + 'A');
    EXPECT_EQ(std::string(hint.res_name), program);
    EXPECT_EQ(std::string(hint.res_class), capital);
    XFree(hint.res_name);
    XFree(hint.res_class);
    std::vector<unsigned long> pid = Longs(dialog, "_NET_WM_PID", XA_CARDINAL);
    ASSERT_EQ(pid.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists("/proc/" + std::to_string(pid[0]) + "/exe"));
    XTextProperty machine;
    ASSERT_TRUE(XGetWMClientMachine(display_, dialog, &machine));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(machine.value)), host);
    XFree(machine.value);
    EndProgram();
  }
}

TEST_F(DeskWindowHints, EachWindowIsTransientForTheOneItBelongsTo) {
  // /c: the configure dialog belongs to the window active when it started.
  Window other = MakeWindow(200, 100);
  others_ = 1;
  ASSERT_TRUE(Eventually([&] {
    std::vector<Window> active = Windows(DefaultRootWindow(display_), "_NET_ACTIVE_WINDOW");
    return !active.empty() && active[0] == other;
  })) << "openbox did not activate the other program's window";
  StartProgram("sludger", {"/c"});
  if (HasFatalFailure()) return;
  Window configure = Clients().back();
  EXPECT_EQ(TransientFor(configure), other);
  // The help viewer belongs to Change Password, which asked for it.
  std::filesystem::copy_file(W16_SOURCE_DIR "/docs/control.hlp", Path("control.hlp"));
  size_t before = Clients().size();
  // Password Protected on, then back to Set Password and press it.
  Xdotool("key alt+p");
  Xdotool("key shift+Tab");
  Xdotool("key space");
  ASSERT_TRUE(Eventually([&] { return Clients().size() == before + 1; }))
      << "Change Password did not come up";
  Window change = Clients().back();
  EXPECT_EQ(TransientFor(change), configure);
  std::this_thread::sleep_for(200ms);
  Xdotool("key F1");
  ASSERT_TRUE(Eventually([&] { return Clients().size() == before + 2; }))
      << "the help viewer did not come up";
  EXPECT_EQ(TransientFor(Clients().back()), change);
  EndProgram();

  // Without /c the dialog belongs to nobody.
  StartProgram("sludger", {});
  if (HasFatalFailure()) return;
  EXPECT_EQ(TransientFor(Clients().back()), 0u);
}

}  // namespace
}  // namespace w16::testing
