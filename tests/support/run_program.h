// Runs a built program as a child process with an environment of the test's
// choosing, and ends it if it runs too long.
#pragma once

#include <string>
#include <vector>

namespace w16::testing {

struct ChildRun {
  int status = -1;        // the exit status, or 128 + the signal that ended it
  bool timedOut = false;  // killed after the timeout
  std::string errors;     // what it wrote to stderr
};

// `environment` ("NAME=value" each) is the child's whole environment.
ChildRun RunChild(const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment, int timeoutMs = 30000);

}  // namespace w16::testing
