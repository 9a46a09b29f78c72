// The screen's change record after a present: whichever backend shows the
// screen, a present leaves the record empty, so the next frame's block
// copies are recorded as moves again. The same frames of copies are run
// under the headless backend and under X11 (a private Xvfb), and what the
// record held before each present must be the same under both.
#include "display/x11/x11_backend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/screen.h"
#include "core/session.h"
#include "display/headless/headless_backend.h"
#include "startup/session_start.h"
#include "support/xvfb.h"
#include "w16/w16.h"

namespace w16 {
namespace {

constexpr int kWidth = 160, kHeight = 120;

struct Copy {
  int x, y, w, h, fromX, fromY;
};

// A frame of screen-to-screen copies, as a scrolling saver makes them; more
// frames than the record keeps moves for, so a record that is never cleared
// fills up.
const std::vector<std::vector<Copy>> kFrames = {
    {{0, 0, 32, 32, 8, 8}},
    {{40, 0, 16, 16, 0, 40}, {64, 64, 8, 8, 72, 72}},
    {{0, 8, kWidth, kHeight - 8, 0, 0}},
    {{10, 10, 20, 20, 30, 30}, {50, 50, 20, 20, 70, 70}, {90, 10, 20, 20, 110, 30}},
    {{0, 0, 16, 16, 16, 0}},
    {{100, 80, 24, 24, 80, 100}},
    {{5, 5, 5, 5, 0, 0}, {20, 20, 5, 5, 15, 15}},
    {{0, 0, kWidth, 8, 0, 8}},
    {{33, 44, 12, 12, 44, 33}},
    {{1, 1, 50, 50, 2, 2}},
};

struct RecordBefore {
  std::vector<DirtyRect> movedFrom;
  std::vector<std::pair<int, int>> movedTo;
  bool operator==(const RecordBefore&) const = default;
};

struct RecordAfter {
  bool dirtyEmpty;
  size_t moves;
  bool operator==(const RecordAfter&) const = default;
};

struct Recording {
  std::vector<RecordBefore> before;
  std::vector<RecordAfter> after;
};

Recording RunFrames(std::unique_ptr<DisplayBackend> backend) {
  SessionOptions options;
  options.width = kWidth;
  options.height = kHeight;
  options.backend = std::move(backend);
  BeginSession(std::move(options));
  Screen& screen = TheScreen();
  Recording out;
  HDC dc = GetDC(0);
  for (const auto& frame : kFrames) {
    for (const Copy& c : frame) BitBlt(dc, c.x, c.y, c.w, c.h, dc, c.fromX, c.fromY, SRCCOPY);
    RecordBefore before;
    for (const auto& m : screen.tiles().moves()) {
      before.movedFrom.push_back(m.from);
      before.movedTo.emplace_back(m.toX, m.toY);
    }
    out.before.push_back(before);
    Backend().Present(screen);
    out.after.push_back({screen.dirty().empty(), screen.tiles().moves().size()});
  }
  ReleaseDC(0, dc);
  EndSession();
  CurrentSession().backend.reset();  // while its display is still there
  return out;
}

TEST(ChangeRecord, APresentLeavesTheSameRecordUnderHeadlessAndX11) {
  std::optional<std::string> savedDisplay;
  if (const char* d = std::getenv("DISPLAY")) savedDisplay = d;
  testing::Xvfb server(kWidth, kHeight);
  auto started = server.Start();
  if (started == testing::Xvfb::Started::NotInstalled) GTEST_SKIP() << "Xvfb is not installed";
  ASSERT_EQ(started, testing::Xvfb::Started::Yes);
  setenv("DISPLAY", server.name().c_str(), 1);
  unsetenv("W16_SCALE");

  Recording headless = RunFrames(std::make_unique<HeadlessBackend>());
  X11Options x;
  x.windowSize = std::pair{kWidth, kHeight};
  x.scale = 1;
  std::string error;
  std::unique_ptr<X11Backend> display = CreateX11Backend(x, &error);
  ASSERT_NE(display, nullptr) << error;
  Recording x11 = RunFrames(std::move(display));
  if (savedDisplay)
    setenv("DISPLAY", savedDisplay->c_str(), 1);
  else
    unsetenv("DISPLAY");

  ASSERT_EQ(headless.before.size(), kFrames.size());
  for (size_t f = 0; f < kFrames.size(); ++f) {
    EXPECT_EQ(headless.before[f], x11.before[f])
        << "frame " << f << ": the copies were recorded differently";
    EXPECT_EQ(headless.after[f], x11.after[f])
        << "frame " << f << ": the present left a different record";
    EXPECT_TRUE(headless.after[f].dirtyEmpty && headless.after[f].moves == 0) << "frame " << f;
  }
}

}  // namespace
}  // namespace w16
