/*
 * Sets up a striped desktop of two monitors on a virtual X server, prepares screen saver hosts to
 * run on it as an unprivileged user, and judges from windows and pixels whether a monitor shows a
 * moving picture. The suite's set-up splits the screen once and keeps the outcome in a static
 * flag, which each test's set-up checks before painting the stripes. Under root, the command,
 * program copy, home folder and files are all prepared for one user, so a test has to use them
 * together. The process search at the end stands apart and reads only /proc.
 */
#include "e2e/x11_host_desktop.h"

// After gtest, whose names Xlib's macros (None, Bool) would break.
#include <X11/Xlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <thread>

namespace w16::testing {

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

bool AsRoot() { return geteuid() == 0; }

}  // namespace

bool HostDesktopTest::monitorsSet_ = false;

void HostDesktopTest::SetUpTestSuite() {
  StartServer(2 * kHostMonitor, kHostHeight);
  // The flag is shared by every suite built on this class, so it is cleared before the early
  // return; otherwise an earlier suite's true could survive.
  monitorsSet_ = false;
  if (started_ != Xvfb::Started::Yes || !CommandExists("xrandr")) return;
  // As in the monitor tests: the screen's one output goes to the primary
  // monitor, so that no monitor of the whole screen is left beside the two.
  std::vector<std::string> env = {"DISPLAY=" + server_->name(), "PATH=/usr/bin:/bin"};
  // Pixels over millimetres, here "400/100x300/75"; the offsets added below, "+0+0" and "+400+0",
  // put the monitors edge to edge.
  std::string size = std::to_string(kHostMonitor) + "/100x" + std::to_string(kHostHeight) + "/75";
  monitorsSet_ =
      RunChild("/usr/bin/xrandr", {"--setmonitor", "*left", size + "+0+0", "screen"}, env).status ==
          0 &&
      RunChild("/usr/bin/xrandr",
               {"--setmonitor", "right", size + "+" + std::to_string(kHostMonitor) + "+0", "none"},
               env)
              .status == 0;
}

void HostDesktopTest::SetUp() {
  X11ProgramTest::SetUp();
  // A skip or fatal failure in the base set-up returns only from that function, so it has to be
  // checked here before the display is used.
  if (IsSkipped() || HasFatalFailure()) return;
  if (!CommandExists("xrandr")) GTEST_SKIP() << "xrandr is not installed (x11-xserver-utils)";
  if (!ProgramsCanStartPrograms())
    GTEST_SKIP() << "the host is a program of this machine and cannot start the savers of this "
                    "cross build, which only the emulator runs";
  ASSERT_TRUE(monitorsSet_) << "xrandr --setmonitor failed";
  if (AsRoot()) {
    ASSERT_TRUE(CommandExists("setpriv"))
        << "setpriv (util-linux) is needed to run a host as nobody";
  }
  // Stripes of orange and blue: what a host's screenshot of the desktop
  // holds, so a saver melting it shows it lit and moving.
  Window root = DefaultRootWindow(display_);
  int screen = DefaultScreen(display_);
  // A tile of 16 x 16, its upper 8 rows orange and its lower 8 blue, which the server repeats over
  // the root window. Its depth must be the root's to serve as its background.
  Pixmap stripes = XCreatePixmap(display_, root, 16, 16, DefaultDepth(display_, screen));
  GC gc = XCreateGC(display_, stripes, 0, nullptr);
  XSetForeground(display_, gc, 0xFF8000);
  XFillRectangle(display_, stripes, gc, 0, 0, 16, 8);
  XSetForeground(display_, gc, 0x2040C0);
  XFillRectangle(display_, stripes, gc, 0, 8, 16, 8);
  XFreeGC(display_, gc);
  XSetWindowBackgroundPixmap(display_, root, stripes);
  // The server keeps the pixmap's contents for as long as the background uses them, so the handle
  // can go now. Setting a background repaints nothing; the clear below does that.
  XFreePixmap(display_, stripes);
  XClearWindow(display_, root);
  XSync(display_, False);
  // The host's user must reach its home inside the test's folder.
  chmod(dir_.c_str(), 0755);
}

HostCommand HostDesktopTest::AsHostUser(const std::string& program,
                                        const std::vector<std::string>& arguments) {
  if (!AsRoot()) return {program, arguments};
  // As root, "loomer -root" becomes "setpriv --reuid=65534 --regid=65534 --clear-groups loomer
  // -root"; clearing the groups drops root's supplementary ones too.
  std::vector<std::string> args = {"--reuid=" + std::to_string(kNobody),
                                   "--regid=" + std::to_string(kNoGroup), "--clear-groups",
                                   program};
  args.insert(args.end(), arguments.begin(), arguments.end());
  return {"/usr/bin/setpriv", args};
}

std::string HostDesktopTest::HostProgram(const std::string& name) const {
  std::string built = std::string(W16_BUILD_DIR "/") + name;
  if (!AsRoot()) return built;
  std::filesystem::path folder = dir_ / "programs";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // An existing copy is kept, so asking again for the same program is harmless even while it runs.
  // A folder that could not be created shows up here as a failed copy.
  std::filesystem::copy_file(built, folder / name, std::filesystem::copy_options::skip_existing,
                             error);
  EXPECT_FALSE(error) << "cannot copy " << built << ": " << error.message();
  // Set explicitly, since the umask may have denied other users access to the folder or the copy.
  chmod(folder.c_str(), 0755);
  chmod((folder / name).c_str(), 0755);
  return (folder / name).string();
}

// Returns an empty path on failure, which the caller must check for.
std::filesystem::path HostDesktopTest::HostHome() {
  std::filesystem::path home = dir_ / "home";
  std::error_code error;
  std::filesystem::create_directories(home, error);
  if (error) return {};
  if (AsRoot() && chown(home.c_str(), kNobody, kNoGroup) != 0) return {};
  return home;
}

void HostDesktopTest::WriteHostFile(const std::filesystem::path& path,
                                    const std::string& bytes) const {
  // The temporary stream closes at the end of this statement, so the contents are written out
  // before the owner changes.
  std::ofstream(path, std::ios::binary) << bytes;
  if (AsRoot()) {
    EXPECT_EQ(chown(path.c_str(), kNobody, kNoGroup), 0) << path;
  }
}

std::vector<std::string> HostDesktopTest::HostEnvironment(
    const std::filesystem::path& home, const std::vector<std::string>& extra) const {
  std::vector<std::string> env = {"DISPLAY=" + server_->name(), "HOME=" + home.string(),
                                  "W16_PROFILE_DIR=" + home.string(), "PATH=/usr/bin:/bin"};
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// Waits in turn for a covering window, lit pixels and a change, up to about 13 seconds in all, and
// sets the reason only when it returns false.
bool HostDesktopTest::MonitorDraws(int monitor, std::string* why) {
  int left = monitor * kHostMonitor, right = left + kHostMonitor;
  auto crop = [&](const RgbImage& shot) {
    // Starts out black, so a screenshot smaller than the screen leaves unlit pixels instead of
    // being read past its edge.
    RgbImage part{kHostMonitor, kHostHeight,
                  std::vector<uint8_t>(size_t(kHostMonitor) * kHostHeight * 3)};
    for (int y = 0; y < kHostHeight && y < shot.height; ++y) {
      for (int x = left; x < right && x < shot.width; ++x) {
        std::copy_n(shot.pixel(x, y), 3, part.pixel(x - left, y));
      }
    }
    return part;
  };
  const char* side = monitor ? "right" : "left";
  if (!Eventually([&] { return MonitorCovered(monitor); }, 5000)) {
    *why = std::string("no host window covers the ") + side + " monitor";
    return false;
  }
  RgbImage first;
  bool lit = Eventually(
      [&] { return LitPixels(first = crop(Screenshot()), 0, 0, kHostMonitor, kHostHeight) > 300; },
      5000);
  Keep(first, std::string(side) + "-first");
  if (!lit) {
    *why = std::string("the ") + side + " monitor stays black";
    return false;
  }
  RgbImage later;
  bool moves =
      Eventually([&] { return DifferingPixels(first, later = crop(Screenshot())) > 100; }, 3000);
  Keep(later, std::string(side) + "-later");
  if (!moves) *why = std::string("the ") + side + " monitor shows a still picture";
  return moves;
}

bool HostDesktopTest::MonitorCovered(int monitor) {
  Window root, parent, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
    return false;
  bool covered = false;
  for (unsigned int i = 0; i < count && !covered; ++i) {
    XWindowAttributes a;
    // One window has to span the monitor alone. For monitor 1 it must reach from x 400 or less to
    // 800 or more, so an 800 x 300 window at the origin covers both monitors.
    covered = XGetWindowAttributes(display_, children[i], &a) && a.map_state == IsViewable &&
              a.x <= monitor * kHostMonitor && a.x + a.width >= (monitor + 1) * kHostMonitor &&
              a.y <= 0 && a.y + a.height >= kHostHeight;
  }
  if (children) XFree(children);
  return covered;
}

std::vector<int> ProcessesOf(const std::string& program, const std::string& display) {
  std::vector<int> pids;
  const std::string wanted = "DISPLAY=" + display;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code ignored;
    std::filesystem::path exe = std::filesystem::read_symlink(entry.path() / "exe", ignored);
    // The link gives the resolved absolute path, so the program must be passed in that form.
    // Processes whose link cannot be read are passed over.
    if (ignored || exe != std::filesystem::path(program)) continue;
    // Other suites run the same programs on X servers of their own.
    std::ifstream environ(entry.path() / "environ", std::ios::binary);
    std::string variable;
    while (std::getline(environ, variable, '\0')) {
      // For ":1" this accepts ":1" and ":1.0" but not ":10".
      if (variable == wanted || variable.rfind(wanted + ".", 0) == 0) {  // ":N" or ":N.screen"
        pids.push_back(std::stoi(name));
        break;
      }
    }
  }
  return pids;
}

}  // namespace w16::testing
