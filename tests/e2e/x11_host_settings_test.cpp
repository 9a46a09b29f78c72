// A saver run by a screen saver host runs what the host's settings panel
// shows: the options the host passes, and for every setting it does not
// pass (the panel leaves out values equal to the defaults) the default, not
// control.ini's value. Pixels read back from the host's window.
#include <gtest/gtest.h>

#include "e2e/x11_program_fixture.h"

namespace w16::testing {
namespace {

constexpr int kSide = 240;

class HostSettings : public X11ProgramTest {
 protected:
  static void SetUpTestSuite() { StartServer(kSide, kSide); }

  // Lit pixels of the host's window once the saver there has drawn some
  // trails (it starts drawing after about a second and a half), or after 4 s.
  int LitWhileRunning(const std::vector<std::string>& arguments) {
    unsigned long window = MakeWindow(kSide, kSide);
    std::vector<std::string> args = {"-window-id", std::to_string(window)};
    args.insert(args.end(), arguments.begin(), arguments.end());
    Child saver;
    EXPECT_TRUE(saver.Start(W16_BUILD_DIR "/loomer", args, Environment())) << saver.errors();
    RgbImage shot;
    Eventually(
        [&] {
          shot = Screenshot(window);
          return LitPixels(shot, 0, 0, shot.width, shot.height) > 100;
        },
        4000);
    EXPECT_TRUE(saver.Running()) << saver.errors();
    saver.Kill();
    DestroyWindow(window);
    return LitPixels(shot, 0, 0, shot.width, shot.height);
  }
};

TEST_F(HostSettings, ControlIniDoesNotOverruleWhatTheHostShows) {
  // Stored: a tick once every 65 seconds, which would draw nothing for as long.
  WriteFile("control.ini", "[ScreenSaver.Lumiweave]\nSpeed=65535\n");
  EXPECT_GT(LitWhileRunning({}), 100) << "control.ini's interval ran, not the default";
  // What the host passes still holds.
  WriteFile("control.ini", "");
  EXPECT_LT(LitWhileRunning({"--speed", "65535"}), 100) << "the host's option was not used";
}

}  // namespace
}  // namespace w16::testing
