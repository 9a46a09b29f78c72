// A desktop for running the savers under real screen saver hosts: one wide
// Xvfb screen split into two RandR monitors side by side (the left one
// primary), a striped desktop that a saver melting the screen shows lit,
// and the means to run a host as an unprivileged user, which the daemon
// insists on (it will not run hacks as root).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/x11_program_fixture.h"

namespace w16::testing {

// Two monitors of 400 x 300.
constexpr int kHostMonitor = 400, kHostHeight = 300;

struct HostCommand {
  std::string program;
  std::vector<std::string> arguments;
};

class HostDesktopTest : public X11ProgramTest {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;

  // The command run as "nobody" when the test runs as root, else as is.
  static HostCommand AsHostUser(const std::string& program,
                                const std::vector<std::string>& arguments);
  // The built program (sludger, loomer) as the host's user can run it: as
  // root, a copy in the test's folder (made once), since the build may lie
  // where that user cannot go (a clone in root's home, any 0700 folder).
  std::string HostProgram(const std::string& name) const;
  // A home folder the host's user owns, inside the test's folder.
  std::filesystem::path HostHome();
  // Writes a file the host's user owns.
  void WriteHostFile(const std::filesystem::path& path, const std::string& bytes) const;
  // DISPLAY, HOME and the savers' profile folder in that home, and these.
  std::vector<std::string> HostEnvironment(const std::filesystem::path& home,
                                           const std::vector<std::string>& extra = {}) const;

  // True when the monitor (0: left, 1: right) shows a saver drawing: lit
  // pixels that change within a couple of seconds. A monitor left black,
  // or showing the same still picture throughout, is not drawing.
  bool MonitorDraws(int monitor, std::string* why);
  // A window of another client, mapped, covers the whole monitor.
  bool MonitorCovered(int monitor);

 private:
  static bool monitorsSet_;
};

// The pids of running processes whose program is this path, on this X
// display (":N").
std::vector<int> ProcessesOf(const std::string& program, const std::string& display);

}  // namespace w16::testing
