// The configure dialog on a Wayland compositor (a private headless sway)
// with no size asked for: each of the program's top-level windows is a
// toplevel of its own, titled with its caption, whose pixels read back from
// the compositor are the same part of a headless snapshot of the same run;
// keys typed and clicks made on those windows reach the program as they
// would on its screen.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "picture/picture_load.h"
#include "support/run_program.h"
#include "support/temp_folder.h"
#include "support/wayland/sway.h"
#include "support/wayland/virtual_input.h"

namespace w16::testing {
namespace {

using namespace std::chrono_literals;

constexpr int kWidth = 800, kHeight = 600;

// One of the program's windows as sway's tree has it (surface units).
struct TreeWindow {
  std::string title;
  int x = 0, y = 0, width = 0, height = 0;
};

int NumberAfter(const std::string& tree, size_t from, const std::string& key) {
  size_t found = tree.find("\"" + key + "\": ", from);
  return found == std::string::npos ? -1 : std::stoi(tree.substr(found + key.size() + 4));
}

// The program's windows in sway's tree, in the tree's order (oldest first).
std::vector<TreeWindow> ProgramWindows(const std::string& tree) {
  std::vector<TreeWindow> out;
  for (size_t at = tree.find("\"app_id\": \"w16\""); at != std::string::npos;
       at = tree.find("\"app_id\": \"w16\"", at + 1)) {
    size_t rect = tree.rfind("\"rect\": {", at);
    size_t name = tree.rfind("\"name\": \"", at);
    if (rect == std::string::npos || name == std::string::npos) continue;
    TreeWindow w;
    w.title = tree.substr(name + 9, tree.find('"', name + 9) - name - 9);
    w.x = NumberAfter(tree, rect, "x");
    w.y = NumberAfter(tree, rect, "y");
    w.width = NumberAfter(tree, rect, "width");
    w.height = NumberAfter(tree, rect, "height");
    out.push_back(w);
  }
  return out;
}

RgbImage Crop(const RgbImage& shot, int x, int y, int width, int height) {
  if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > shot.width ||
      y + height > shot.height)
    return RgbImage{};
  RgbImage out{width, height, {}};
  for (int row = 0; row < height; ++row) {
    const uint8_t* from = shot.pixel(x, y + row);
    out.rgb.insert(out.rgb.end(), from, from + size_t(width) * 3);
  }
  return out;
}

// Where part stands in whole, pixel for pixel; -1, -1 when nowhere.
// The object named in libwayland's trace (WAYLAND_DEBUG) of the request
// that sets this title, as "xdg_toplevel@N"; empty when none did.
std::string ToplevelTitled(const std::string& trace, const std::string& title) {
  size_t at = trace.find(".set_title(\"" + title + "\")");
  size_t from = at == std::string::npos ? at : trace.rfind("xdg_toplevel@", at);
  return from == std::string::npos ? "" : trace.substr(from, at - from);
}

std::pair<int, int> Locate(const RgbImage& whole, const RgbImage& part) {
  if (part.rgb.empty()) return {-1, -1};
  size_t row = size_t(part.width) * 3;
  for (int y = 0; y + part.height <= whole.height; ++y) {
    for (int x = 0; x + part.width <= whole.width; ++x) {
      bool same = true;
      for (int r = 0; r < part.height && same; ++r)
        same = std::equal(part.rgb.begin() + static_cast<ptrdiff_t>(row * size_t(r)),
                          part.rgb.begin() + static_cast<ptrdiff_t>(row * size_t(r + 1)),
                          whole.pixel(x, y + r));
      if (same) return {x, y};
    }
  }
  return {-1, -1};
}

// Each emulated pixel as an output of that scale shows it: a square of
// scale x scale pixels.
RgbImage Enlarged(const RgbImage& image, int scale) {
  if (scale == 1) return image;
  RgbImage out{image.width * scale, image.height * scale, {}};
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      const uint8_t* p = image.pixel(x / scale, y / scale);
      out.rgb.insert(out.rgb.end(), p, p + 3);
    }
  }
  return out;
}

// A sway of one output of kWidth x kHeight surface units, each of
// kScale x kScale pixels.
template <int kScale>
class ConfigureWindowsOn : public TempFolderTest {
 protected:
  static void SetUpTestSuite() {
    sway_ = new Sway({{kWidth * kScale, kHeight * kScale, 0x204060, kScale}});
    started_ = sway_->Start();
  }
  static void TearDownTestSuite() {
    delete sway_;
    sway_ = nullptr;
  }
  void SetUp() override {
    if (started_ == Sway::Started::NotInstalled)
      GTEST_SKIP() << "SKIPPED: " << sway_->error() << " (sway, grim)";
    ASSERT_EQ(started_, Sway::Started::Yes) << sway_->error();
    TempFolderTest::SetUp();
    std::filesystem::create_directories(Path("run"));
  }
  void TearDown() override { EndProgram(); }

  // Kills the program and waits until the compositor has taken its windows
  // away, so that none of them is taken for the next run's.
  void EndProgram() {
    program_.Kill();
    auto end = std::chrono::steady_clock::now() + 5s;
    std::string tree;
    while (sway_->Message({"-t", "get_tree"}, &tree) && !ProgramWindows(tree).empty() &&
           std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(30ms);
  }

  std::vector<std::string> Settings(const std::string& profile) const {
    return {"W16_PROFILE_DIR=" + Path(profile), "HOME=" + Path(profile), "PATH=/usr/bin:/bin"};
  }

  // The program's windows once there are count of them (the newest mapped
  // and given its size); fewer when they did not come within a few seconds.
  std::vector<TreeWindow> WaitForWindows(size_t count) {
    std::vector<TreeWindow> windows;
    auto end = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < end && program_.Running()) {
      std::string tree;
      sway_->Message({"-t", "get_tree"}, &tree);
      windows = ProgramWindows(tree);
      if (windows.size() == count && windows.back().width > 0) break;
      std::this_thread::sleep_for(30ms);
    }
    return windows;
  }

  // "sludger /c" on the compositor, with a keyboard and a pointer of its
  // seat, once its window is up.
  // extra: more settings ("NAME=value").
  void StartConfigure(const std::vector<std::string>& extra = {}) {
    std::vector<std::string> env = sway_->Environment();
    env.insert(env.end(), extra.begin(), extra.end());
    std::string error;
    if (!input_.display()) {
      ASSERT_TRUE(input_.Connect(env, kWidth, kHeight, &error)) << error;
    }
    // The compositor draws the pointer into what it reads back: out of the way.
    input_.MoveTo(kWidth - 1, kHeight - 1);
    for (const std::string& s : Settings("run")) env.push_back(s);
    ASSERT_TRUE(program_.Start(W16_BUILD_DIR "/sludger", {"/c"}, env)) << program_.errors();
    configure_ = WaitForWindows(1);
    ASSERT_EQ(configure_.size(), 1u) << "no window came up; " << program_.errors();
  }

  // The same run headless on a screen of the output's size, the input as a
  // script: the snapshot at its end.
  RgbImage HeadlessSnapshot(const std::string& script, const std::string& name, int status = 124) {
    std::filesystem::create_directories(Path(name));
    std::string input = Path(name + ".txt");
    FILE* f = std::fopen(input.c_str(), "w");
    if (f) {
      std::fputs(script.c_str(), f);
      std::fclose(f);
    }
    std::vector<std::string> env = Settings(name);
    for (const std::string& s : std::vector<std::string>{
             "W16_DISPLAY=headless",
             "W16_SCREEN=" + std::to_string(kWidth) + "x" + std::to_string(kHeight), "W16_RUN=3s",
             "W16_INPUT=" + input, "W16_SNAPSHOT=" + Path(name + ".png")})
      env.push_back(s);
    ChildRun run = RunChild(W16_BUILD_DIR "/sludger", {"/c"}, env);
    EXPECT_EQ(run.status, status) << run.errors;
    RgbImage shot;
    std::string error;
    EXPECT_TRUE(LoadPicture(Path(name + ".png"), &shot, &error)) << error;
    return shot;
  }

  // Where the window's pixels, read back from the compositor, stand in the
  // headless snapshot (retried while a frame may still come).
  std::pair<int, int> ShownAt(const TreeWindow& w, const RgbImage& headless) {
    std::pair<int, int> at{-1, -1};
    RgbImage enlarged = Enlarged(headless, kScale);
    auto end = std::chrono::steady_clock::now() + 3s;
    do {
      RgbImage shot = sway_->Screenshot(Path("shot.png"));
      at = Locate(enlarged,
                  Crop(shot, w.x * kScale, w.y * kScale, w.width * kScale, w.height * kScale));
      if (at.first % kScale != 0 || at.second % kScale != 0) at = {-1, -1};
      if (at.first >= 0) {
        at = {at.first / kScale, at.second / kScale};
        break;
      }
      std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < end);
    return at;
  }

  // Whether the window's place on the output shows expected (screen
  // pixels), read back again while a frame may still come.
  bool ShowsExactly(const TreeWindow& w, const RgbImage& expected) {
    RgbImage shown, enlarged = Enlarged(expected, kScale);
    auto end = std::chrono::steady_clock::now() + 3s;
    do {
      shown = Crop(sway_->Screenshot(Path("shot.png")), w.x * kScale, w.y * kScale,
                   w.width * kScale, w.height * kScale);
      if (shown.rgb == enlarged.rgb) break;
      std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < end);
    return shown.rgb == enlarged.rgb;
  }

  // The program's windows once the compositor has them where asked:
  // (x, y) for each, in order; as they are when it did not within a few
  // seconds.
  std::vector<TreeWindow> WaitForPlaces(const std::vector<std::pair<int, int>>& places) {
    std::vector<TreeWindow> windows;
    auto end = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < end && program_.Running()) {
      std::string tree;
      sway_->Message({"-t", "get_tree"}, &tree);
      windows = ProgramWindows(tree);
      bool there = windows.size() == places.size();
      for (size_t i = 0; there && i < places.size(); ++i)
        there = windows[i].x == places[i].first && windows[i].y == places[i].second;
      if (there) break;
      std::this_thread::sleep_for(30ms);
    }
    return windows;
  }

  // Opens Change Password from the configure dialog as kOpenPassword does
  // (Space held until the output shows Set Password pushed, so that what
  // the owner showed before the dialog is known), then has the compositor
  // put the owner at the output's left edge and the dialog at its right,
  // apart: each place shows only that window's surface. ownerAt_: where
  // the owner stands on the headless screen.
  std::vector<TreeWindow> OpenChangePasswordApart() {
    ownerAt_ = ShownAt(configure_[0], HeadlessSnapshot("", "plain"));
    EXPECT_GE(ownerAt_.first, 0) << "the configure dialog does not show the headless run's";
    input_.Type("{Alt+p}{Shift+Tab}");
    input_.KeyDown(' ');
    EXPECT_GE(ShownAt(configure_[0], HeadlessSnapshot(kHoldSpace, "held")).first, 0)
        << "Set Password does not show pushed";
    input_.KeyUp(' ');
    std::vector<TreeWindow> windows = WaitForWindows(2);
    if (windows.size() != 2) return windows;
    int right = kWidth - windows[1].width;
    sway_->Message({"[app_id=w16 title=\"^Screen Saver$\"]", "move", "position", "0", "0"});
    sway_->Message({"[app_id=w16 title=\"^Change Password$\"]", "move", "position",
                    std::to_string(right), "0"});
    windows = WaitForPlaces({{0, 0}, {right, 0}});
    if (windows.size() == 2) {
      EXPECT_LE(windows[0].width, right) << "the two windows overlap";
    }
    return windows;
  }

  // The program draws Change Password over its owner on its one screen; the
  // compositor puts the two toplevels where it likes. The owner's surface
  // shows none of Change Password: where the dialog stands on the screen it
  // keeps what it showed before (Set Password as Space held it), and once
  // the dialog is closed it shows the repainted screen's pixels again.
  void ExpectTheOwnerShowsOnlyItself() {
    StartConfigure();
    RgbImage pressed = HeadlessSnapshot(kHoldSpace, "pressed");
    std::vector<TreeWindow> windows = OpenChangePasswordApart();
    ASSERT_EQ(windows.size(), 2u) << "Change Password did not come up; " << program_.errors();
    RgbImage opened = HeadlessSnapshot(kOpenPassword, "opened");
    std::pair<int, int> dialog = ShownAt(windows[1], opened);
    ASSERT_GE(dialog.first, 0) << "Change Password does not show the headless run's";
    // The owner as it stands now: the screen's pixels of its rectangle, less
    // Change Password's, where it shows what Space drew before the dialog.
    std::pair<int, int> at = ownerAt_;
    RgbImage expected = Crop(opened, at.first, at.second, windows[0].width, windows[0].height);
    const TreeWindow& d = windows[1];
    for (int y = std::max(dialog.second, at.second);
         y < std::min(dialog.second + d.height, at.second + windows[0].height); ++y) {
      for (int x = std::max(dialog.first, at.first);
           x < std::min(dialog.first + d.width, at.first + windows[0].width); ++x)
        std::copy_n(
            pressed.pixel(x, y), 3,
            expected.rgb.begin() +
                static_cast<ptrdiff_t>(
                    (size_t(y - at.second) * size_t(expected.width) + size_t(x - at.first)) * 3));
    }
    EXPECT_TRUE(ShowsExactly(windows[0], expected))
        << "the owner's surface shows what is not its own (a ghost of Change Password)";
    input_.Type("{Escape}");
    windows = WaitForWindows(1);
    ASSERT_EQ(windows.size(), 1u) << "Escape did not close Change Password";
    RgbImage closed = HeadlessSnapshot(kOpenPassword + "600 key Escape\n", "closed");
    expected = Crop(closed, at.first, at.second, windows[0].width, windows[0].height);
    EXPECT_TRUE(ShowsExactly(windows[0], expected))
        << "the owner does not show its repainted pixels where Change Password was";
  }

  // The keys that open Change Password in a headless run: Password
  // Protected ticked, back to Set Password, Space held there and let go.
  static inline const std::string kHoldSpace =
      "100 key Alt+P\n200 key Shift+Tab\n300 keydown Space\n";
  static inline const std::string kOpenPassword = kHoldSpace + "400 keyup Space\n";

  static Sway* sway_;
  static Sway::Started started_;
  std::pair<int, int> ownerAt_{-1, -1};
  VirtualInput input_;
  Child program_;
  std::vector<TreeWindow> configure_;
};

template <int kScale>
Sway* ConfigureWindowsOn<kScale>::sway_ = nullptr;
template <int kScale>
Sway::Started ConfigureWindowsOn<kScale>::started_ = Sway::Started::Failed;

using ConfigureWindowsOnSway = ConfigureWindowsOn<1>;
// On an output of scale 2 each window keeps its size in surface units, and
// each of its pixels is two by two of the output's.
using ConfigureWindowsOnScaledSway = ConfigureWindowsOn<2>;

TEST_F(ConfigureWindowsOnSway, TheDialogIsAToplevelOfItsCaptionShowingTheHeadlessPixels) {
  StartConfigure();
  const TreeWindow& w = configure_[0];
  EXPECT_EQ(w.title, "Screen Saver");
  // The dialog alone, not the screen around it.
  EXPECT_LT(w.width, kWidth / 2);
  EXPECT_LT(w.height, kHeight);
  RgbImage headless = HeadlessSnapshot("", "headless");
  EXPECT_GE(ShownAt(w, headless).first, 0) << "the window does not show the headless run's dialog";
}

TEST_F(ConfigureWindowsOnScaledSway, TheDialogKeepsItsSizeInSurfaceUnitsEachPixelTwoByTwo) {
  StartConfigure();
  const TreeWindow& w = configure_[0];
  EXPECT_EQ(w.title, "Screen Saver");
  EXPECT_LT(w.width, kWidth / 2);
  EXPECT_GE(ShownAt(w, HeadlessSnapshot("", "headless")).first, 0)
      << "the window does not show the headless run's dialog, each pixel two by two";
}

TEST_F(ConfigureWindowsOnSway, KeysOpenChangePasswordAsASecondToplevelAndEscapeClosesIt) {
  // The requests traced: which toplevel Change Password names as its parent.
  StartConfigure({"WAYLAND_DEBUG=client"});
  std::vector<TreeWindow> windows = OpenChangePasswordApart();
  ASSERT_EQ(windows.size(), 2u) << "Change Password did not come up; " << program_.errors();
  EXPECT_EQ(windows[1].title, "Change Password");
  std::string trace = program_.errors();
  std::string parent = ToplevelTitled(trace, "Screen Saver");
  std::string child = ToplevelTitled(trace, "Change Password");
  ASSERT_FALSE(parent.empty() || child.empty()) << "no titles in the trace";
  EXPECT_NE(trace.find(child + ".set_parent(" + parent + ")"), std::string::npos)
      << "Change Password is not a child of the configure dialog";
  EXPECT_GE(ShownAt(windows[1], HeadlessSnapshot(kOpenPassword, "headless")).first, 0)
      << "Change Password does not show the headless run's";
  // While it is open its owner takes no input: a click on its About button
  // (which gives the owner the compositor's keyboard) opens nothing, and
  // the key typed next still goes to Change Password. The key shown there
  // is the click handled: had the click opened a window, it would be up.
  input_.MoveTo(windows[0].x + 320, windows[0].y + 246);
  input_.Click();
  input_.MoveTo(kWidth - 1, kHeight - 1);
  input_.Type("a");
  EXPECT_GE(ShownAt(windows[1], HeadlessSnapshot(kOpenPassword + "500 type a\n", "typed")).first, 0)
      << "the key after the click on the owner did not reach Change Password";
  std::string tree;
  sway_->Message({"-t", "get_tree"}, &tree);
  EXPECT_EQ(ProgramWindows(tree).size(), 2u) << "the click on the owner did something";
  input_.Type("{Escape}");
  EXPECT_EQ(WaitForWindows(1).size(), 1u) << "Escape did not close Change Password";
  ASSERT_TRUE(program_.Running()) << program_.errors();
}

TEST_F(ConfigureWindowsOnSway, AnOwnerShowsNoGhostOfTheDialogOverItAndIsWholeOnceItCloses) {
  ExpectTheOwnerShowsOnlyItself();
}

TEST_F(ConfigureWindowsOnScaledSway, AnOwnerShowsOnlyItselfEachPixelTwoByTwo) {
  ExpectTheOwnerShowsOnlyItself();
}

// Every window the configure dialog opens by a key is one more toplevel,
// titled with its caption and showing the headless run's pixels of it.
TEST_F(ConfigureWindowsOnSway, EachWindowItOpensIsAToplevelOfItsCaptionShowingTheHeadlessPixels) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;  // each opens one more window
    std::string script, title;
  };
  const Case cases[] = {
      {"Change Password", {"{Alt+p}{Shift+Tab} "}, kOpenPassword, "Change Password"},
      {"the About box", {"{Alt+a}"}, "100 key Alt+A\n", "Dripfall"},
      {"the configure dialog's help", {"{F1}"}, "100 key F1\n", "Dripfall"},
      {"Change Password's help viewer",
       {"{Alt+p}{Shift+Tab} ", "{F1}"},
       kOpenPassword + "500 key F1\n",
       "Help"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string headless = "headless" + std::to_string(n++);
    for (const std::string& folder : {std::string("run"), headless}) {
      std::filesystem::create_directories(Path(folder));
      std::filesystem::copy_file(W16_SOURCE_DIR "/docs/control.hlp", Path(folder + "/control.hlp"),
                                 std::filesystem::copy_options::overwrite_existing);
    }
    StartConfigure();
    std::vector<TreeWindow> windows;
    for (const std::string& keys : c.keys) {
      input_.Type(keys);
      windows = WaitForWindows(windows.size() + (windows.empty() ? 2 : 1));
    }
    ASSERT_EQ(windows.size(), c.keys.size() + 1)
        << c.name << " did not come up; " << program_.errors();
    EXPECT_EQ(windows.back().title, c.title);
    EXPECT_GE(ShownAt(windows.back(), HeadlessSnapshot(c.script, headless)).first, 0)
        << c.name << " does not show the headless run's";
    EndProgram();
  }
}

TEST_F(ConfigureWindowsOnSway, TheCompositorsCloseEndsItAsCancelDoesWritingNothing) {
  StartConfigure();
  ASSERT_TRUE(sway_->Message({"[app_id=w16]", "kill"}));
  ASSERT_TRUE(program_.Wait(3000)) << "the compositor's close did not end the dialog";
  EXPECT_FALSE(std::filesystem::exists(Path("run/control.ini")));
  // Cancel, by its key.
  HeadlessSnapshot("100 key Escape\n", "cancelled", program_.status());
}

TEST_F(ConfigureWindowsOnSway, AClickOnTheCaptionsMenuBoxOpensTheSystemMenuAsAHeadlessRunDoes) {
  StartConfigure();
  const TreeWindow& w = configure_[0];
  RgbImage plain = HeadlessSnapshot("", "plain");
  std::pair<int, int> at = ShownAt(w, plain);
  ASSERT_GE(at.first, 0);
  // The system menu box, a few pixels into the caption.
  constexpr int kInX = 9, kInY = 9;
  input_.MoveTo(w.x + kInX, w.y + kInY);
  input_.Click();
  // The compositor draws the pointer into what it reads back: out of the way.
  input_.MoveTo(kWidth - 1, kHeight - 1);
  RgbImage headless = HeadlessSnapshot("100 click " + std::to_string(at.first + kInX) + " " +
                                           std::to_string(at.second + kInY) + " left\n",
                                       "clicked");
  ASSERT_NE(headless.rgb, plain.rgb) << "the click changed nothing in the headless run";
  // The menu drops down inside the dialog: the dialog's place on the
  // output shows both as the headless run does.
  RgbImage expected = Crop(headless, at.first, at.second, w.width, w.height);
  RgbImage shown;
  auto end = std::chrono::steady_clock::now() + 3s;
  do {
    shown = Crop(sway_->Screenshot(Path("shot.png")), w.x, w.y, w.width, w.height);
    if (shown.rgb == expected.rgb) break;
    std::this_thread::sleep_for(50ms);
  } while (std::chrono::steady_clock::now() < end);
  EXPECT_TRUE(shown.rgb == expected.rgb) << "the system menu does not show as the headless run's";

  // A click on the menu's Close (on the popup's own surface) ends the
  // dialog as the same clicks end the headless run.
  constexpr int kCloseX = 33, kCloseY = 125;
  input_.MoveTo(w.x + kCloseX, w.y + kCloseY);
  input_.Click();
  ASSERT_TRUE(program_.Wait(3000)) << "Close on the system menu did not end the dialog";
  auto click = [&](int x, int y) {
    return " click " + std::to_string(at.first + x) + " " + std::to_string(at.second + y) +
           " left\n";
  };
  HeadlessSnapshot("100" + click(kInX, kInY) + "300" + click(kCloseX, kCloseY), "closed",
                   program_.status());
}

TEST_F(ConfigureWindowsOnSway, DraggedByItsCaptionItMovesAndItsMenuOpensWhereItNowIs) {
  StartConfigure();
  const TreeWindow before = configure_[0];
  RgbImage plain = HeadlessSnapshot("", "plain");
  std::pair<int, int> at = ShownAt(before, plain);
  ASSERT_GE(at.first, 0);
  constexpr int kDx = -120, kDy = 90;
  input_.MoveTo(before.x + before.width / 2, before.y + 10);
  input_.Drag(before.x + before.width / 2 + kDx, before.y + 10 + kDy);
  input_.MoveTo(kWidth - 1, kHeight - 1);
  std::vector<TreeWindow> windows;
  auto end = std::chrono::steady_clock::now() + 3s;
  do {
    windows = WaitForWindows(1);
    if (!windows.empty() && windows[0].x == before.x + kDx) break;
    std::this_thread::sleep_for(30ms);
  } while (std::chrono::steady_clock::now() < end);
  ASSERT_EQ(windows.size(), 1u) << program_.errors();
  const TreeWindow& moved = windows[0];
  EXPECT_EQ((std::pair{moved.x, moved.y}), (std::pair{before.x + kDx, before.y + kDy}))
      << "the drag did not move the window";
  // The program's window stayed where it was: what it shows is the same,
  // and a click where its menu box now is opens its menu there.
  EXPECT_GE(ShownAt(moved, plain).first, 0) << "the moved window does not show the dialog";
  constexpr int kInX = 9, kInY = 9;
  input_.MoveTo(moved.x + kInX, moved.y + kInY);
  input_.Click();
  input_.MoveTo(kWidth - 1, kHeight - 1);
  RgbImage headless = HeadlessSnapshot("100 click " + std::to_string(at.first + kInX) + " " +
                                           std::to_string(at.second + kInY) + " left\n",
                                       "clicked");
  RgbImage expected = Crop(headless, at.first, at.second, moved.width, moved.height);
  RgbImage shown;
  end = std::chrono::steady_clock::now() + 3s;
  do {
    shown = Crop(sway_->Screenshot(Path("shot.png")), moved.x, moved.y, moved.width, moved.height);
    if (shown.rgb == expected.rgb) break;
    std::this_thread::sleep_for(50ms);
  } while (std::chrono::steady_clock::now() < end);
  EXPECT_TRUE(shown.rgb == expected.rgb) << "the menu does not open on the moved window";
  // Escape closes the menu; the dialog under it, which did not take the
  // menu's pixels, shows its own again.
  input_.Type("{Escape}");
  RgbImage closed =
      HeadlessSnapshot("100 click " + std::to_string(at.first + kInX) + " " +
                           std::to_string(at.second + kInY) + " left\n300 key Escape\n",
                       "menu-closed");
  ASSERT_NE(closed.rgb, headless.rgb) << "Escape did not close the menu in the headless run";
  expected = Crop(closed, at.first, at.second, moved.width, moved.height);
  EXPECT_TRUE(ShowsExactly(moved, expected))
      << "the dialog does not show its own pixels where its menu was";
}

}  // namespace
}  // namespace w16::testing
