// Input the X11 backend reports, against a private X server: keys,
// modifiers, repeats, the pointer, closing and focus.
#include "support/x11_backend_fixture.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "core/screen.h"
#include "display/x11/x11_image.h"
#include "display/x11/x11_image_memory.h"
#include "support/xvfb.h"
#include "w16/user.h"

namespace w16 {
namespace {

using w16::testing::CommandExists;
using w16::testing::X11BackendTest;
using w16::testing::Xvfb;

// The vk names the key and ch the character it types: shift+a keeps 'A' as vk and changes only ch,
// ctrl+c gives the control code 3, and keys that type nothing, such as F1, give 0.
TEST_F(X11BackendTest, KeysArriveAsVirtualKeysAndCharacters) {
  if (!CommandExists("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  X11Backend& b = Open({});
  (void)b;
  const struct {
    const char* key;
    uint16_t vk;
    uint8_t ch;
  } cases[] = {
      {"a", 'A', 'a'},           {"shift+a", 'A', 'A'},       {"5", '5', '5'},
      {"space", VK_SPACE, ' '},  {"Return", VK_RETURN, '\r'}, {"BackSpace", VK_BACK, '\b'},
      {"Escape", VK_ESCAPE, 27}, {"Tab", VK_TAB, '\t'},       {"F1", VK_F1, 0},
      {"F12", 0x7B, 0},          {"Left", VK_LEFT, 0},        {"Home", VK_HOME, 0},
      {"Delete", VK_DELETE, 0},  {"ctrl+c", 'C', 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_EQ(std::system((std::string("xdotool key ") + c.key).c_str()), 0);
    // The wait is for this key's own release, not for a number of events, because ctrl+c also
    // presses and releases Ctrl. Those events have another vk and are passed over, here and below.
    auto events = Collect([&](const std::vector<InputEvent>& e) {
      for (const InputEvent& x : e) {
        if (x.kind == InputEvent::Kind::KeyUp && x.vk == c.vk) return true;
      }
      return false;
    });
    bool down = false, up = false;
    for (const InputEvent& e : events) {
      if (e.kind == InputEvent::Kind::KeyDown && e.vk == c.vk) {
        down = true;
        EXPECT_EQ(e.ch, c.ch);
      }
      if (e.kind == InputEvent::Kind::KeyUp && e.vk == c.vk) up = true;
    }
    EXPECT_TRUE(down);
    EXPECT_TRUE(up);
  }
}

TEST_F(X11BackendTest, ModifiersAreKeysOfTheirOwn) {
  if (!CommandExists("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  Open({});
  // The keys are nested and released in reverse, so Alt goes down and up while Shift and Ctrl are
  // held and must still come out as plain VK_MENU.
  ASSERT_EQ(std::system("xdotool keydown shift keydown ctrl keydown alt keyup alt keyup ctrl "
                        "keyup shift"),
            0);
  auto events = Collect([](const std::vector<InputEvent>& e) { return e.size() >= 6; });
  std::vector<std::pair<InputEvent::Kind, uint16_t>> seen;
  for (const InputEvent& e : events) seen.emplace_back(e.kind, e.vk);
  using K = InputEvent::Kind;
  EXPECT_EQ(seen, (std::vector<std::pair<K, uint16_t>>{{K::KeyDown, VK_SHIFT},
                                                       {K::KeyDown, VK_CONTROL},
                                                       {K::KeyDown, VK_MENU},
                                                       {K::KeyUp, VK_MENU},
                                                       {K::KeyUp, VK_CONTROL},
                                                       {K::KeyUp, VK_SHIFT}}));
}

TEST_F(X11BackendTest, HeldKeyRepeatsAsKeyDownsAndIsReleasedOnce) {
  if (!CommandExists("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  Open({});
  // Longer than the server's repeat delay (660 ms unless set otherwise).
  ASSERT_EQ(std::system("xdotool keydown b sleep 1.2 keyup b"), 0);
  // X autorepeat normally sends a release before each repeated press. If such a release came
  // through as KeyUp, it would either end this wait early or stand among the presses, and the
  // checks below would fail on it.
  auto events = Collect([](const std::vector<InputEvent>& e) {
    return !e.empty() && e.back().kind == InputEvent::Kind::KeyUp;
  });
  // Three is the least that shows a repeat: the first press, one repeat and the release.
  ASSERT_GE(events.size(), 3u) << "no repeats came";
  for (size_t i = 0; i + 1 < events.size(); ++i) {
    EXPECT_EQ(events[i].kind, InputEvent::Kind::KeyDown) << i;
    EXPECT_EQ(events[i].vk, 'B');
    EXPECT_EQ(events[i].ch, 'b');
  }
  EXPECT_EQ(events.back().kind, InputEvent::Kind::KeyUp);
}

TEST_F(X11BackendTest, PointerReportsEmulatedPositionsAndButtons) {
  if (!CommandExists("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  X11Options options;
  options.scale = 2;
  Open(options);
  ASSERT_EQ(std::system("xdotool mousemove 101 61"), 0);
  // At scale 2 the window pixel 101,61 lies in emulated pixel 50,30, since 101 / 2 and 61 / 2
  // round down. The wait is for x 50, not for just any move, as other positions may be reported
  // first.
  auto moves = Collect([](const std::vector<InputEvent>& e) {
    return !e.empty() && e.back().kind == InputEvent::Kind::MouseMove && e.back().x == 50;
  });
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back().x, 50);
  EXPECT_EQ(moves.back().y, 30);

  // X counts the middle button as 2 and the right one as 3, while the reported numbers put right
  // at 1 and middle at 2, so these two change places.
  const struct {
    int xButton;
    uint8_t button;
  } buttons[] = {{1, 0}, {3, 1}, {2, 2}};
  for (const auto& c : buttons) {
    SCOPED_TRACE(c.xButton);
    ASSERT_EQ(std::system(("xdotool click " + std::to_string(c.xButton)).c_str()), 0);
    auto events = Collect([](const std::vector<InputEvent>& e) {
      return !e.empty() && e.back().kind == InputEvent::Kind::ButtonUp;
    });
    // A click without a move must give just the press and the release; with fewer events the
    // indexes below would run past the end.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::ButtonDown);
    EXPECT_EQ(events[0].button, c.button);
    EXPECT_EQ(events[0].x, 50);
    EXPECT_EQ(events[0].y, 30);
    EXPECT_EQ(events[1].button, c.button);
  }
}

TEST_F(X11BackendTest, WarpPointerMovesToTheEmulatedPixel) {
  X11Options options;
  options.scale = 2;
  X11Backend& b = Open(options);
  b.WarpPointer(30, 20);
  auto events = Collect([](const std::vector<InputEvent>& e) { return !e.empty(); });
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().kind, InputEvent::Kind::MouseMove);
  EXPECT_EQ(events.back().x, 30);
  EXPECT_EQ(events.back().y, 20);
  Window r, c;
  int rx, ry, wx, wy;
  unsigned int mask;
  XQueryPointer(probe_, root_, &r, &c, &rx, &ry, &wx, &wy, &mask);
  // The server counts in its own pixels, so halving accepts either window pixel of the square, 60
  // or 61 for x and 40 or 41 for y. This relies on the window starting at the root's corner.
  EXPECT_EQ(rx / 2, 30);
  EXPECT_EQ(ry / 2, 20);
}

TEST_F(X11BackendTest, WindowManagerCloseAndSigtermBecomeClose) {
  X11Options options;
  options.windowSize = std::pair{64, 48};
  X11Backend& b = Open(options);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = b.window();
  // Atoms belong to the server, not to a connection, so those interned through probe_ equal the
  // backend's.
  e.xclient.message_type = XInternAtom(probe_, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(probe_, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window,
  // here the backend, although another connection sends it.
  XSendEvent(probe_, b.window(), False, NoEventMask, &e);
  XSync(probe_, False);
  auto events = Collect([](const std::vector<InputEvent>& e) { return !e.empty(); });
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, InputEvent::Kind::Close);

  // The signal ends a long wait at once.
  uint32_t deadline = b.Now() + 20000;
  // SIGTERM ends the process by default, so it must already be handled when this fires. The 50 ms
  // give the main thread time to enter WaitUntil.
  std::thread([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    kill(getpid(), SIGTERM);
  }).detach();
  b.WaitUntil(deadline);
  EXPECT_LT(b.Now(), deadline);
  InputEvent close;
  ASSERT_TRUE(b.PollInput(&close));
  EXPECT_EQ(close.kind, InputEvent::Kind::Close);
  // One signal gives one Close, so nothing may be left to poll.
  EXPECT_FALSE(b.PollInput(&close));
}

TEST_F(X11BackendTest, FocusMovingAwayDeactivates) {
  X11Options options;
  options.windowSize = std::pair{64, 48};
  X11Backend& b = Open(options);
  Window other = MakeWindow(200, 150, 50, 50, 0, false);
  // XSetInputFocus raises BadMatch for a window that is not viewable, so both windows must be
  // mapped by the time they are given the focus.
  XSetInputFocus(probe_, b.window(), RevertToParent, CurrentTime);
  XSync(probe_, False);
  // A predicate that is never true makes Collect wait out its time, which is how the absence of
  // events is checked.
  auto none = Collect([](const std::vector<InputEvent>&) { return false; }, 300);
  EXPECT_TRUE(none.empty());  // it was active already
  XSetInputFocus(probe_, other, RevertToParent, CurrentTime);
  XSync(probe_, False);
  auto away = Collect([](const std::vector<InputEvent>& e) { return !e.empty(); });
  ASSERT_EQ(away.size(), 1u);
  EXPECT_EQ(away[0].kind, InputEvent::Kind::Deactivate);
  XSetInputFocus(probe_, b.window(), RevertToParent, CurrentTime);
  XSync(probe_, False);
  auto back = Collect([](const std::vector<InputEvent>& e) { return !e.empty(); });
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].kind, InputEvent::Kind::Activate);
}

}  // namespace
}  // namespace w16
