// The help viewer with a line it cannot break: a word of more characters
// than a 16-bit count holds is still drawn, as far as the window shows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/dialog_test_support.h"
#include "user/help_viewer.h"

namespace w16::testing {
namespace {

class HelpViewerLongLine : public DialogTest {};

TEST_F(HelpViewerLongLine, AWordPastASixteenBitCountIsDrawnAsFarAsItFits) {
  for (size_t length : {size_t{200}, size_t{32767}, size_t{32768}, size_t{70000}}) {
    SCOPED_TRACE(length);
    SessionOptions options;
    options.module = &kEmptyModule;
    options.runLimit = kReaperMs;
    Start(std::move(options));
    user::HelpTopic topic;
    topic.context = 9000;
    topic.body = std::string(length, 'W');
    ASSERT_TRUE(user::ShowHelpViewer(topic, 0));
    HWND viewer = user::HelpViewerWindow();
    UpdateWindow(viewer);
    RECT r;
    GetWindowRect(viewer, &r);
    RgbImage screen = ScreenImage();
    // The text's colour on the white text area, along the first line.
    int ink = 0;
    for (int y = r.top + 24; y < r.top + 44; ++y)
      for (int x = r.left + 8; x < r.right - 8; ++x) ink += RgbAt(screen, x, y) == RGB(0, 0, 0);
    EXPECT_GT(ink, (r.right - r.left) / 2) << "the line is not drawn";
    user::CloseHelpViewer();
  }
}

}  // namespace
}  // namespace w16::testing
