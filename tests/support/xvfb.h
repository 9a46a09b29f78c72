// A private X server (Xvfb) for tests that need a real display. It picks a
// free display number itself (-displayfd) and never resets when its last
// client leaves (-noreset), since a resetting server refuses connections for
// a moment between two tests.
#pragma once

#include <sys/types.h>

#include <string>

namespace w16::testing {

// True when the shell finds the command on the PATH.
bool CommandExists(const std::string& name);

class Xvfb {
 public:
  enum class Started { Yes, NotInstalled, Failed };

  Xvfb(int width, int height, int depth = 24) : width_(width), height_(height), depth_(depth) {}
  ~Xvfb() { Stop(); }
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  // Waits (a few seconds at most) until the server takes connections.
  Started Start();
  void Stop();
  // ":N", once started.
  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_, height_, depth_;
  pid_t pid_ = -1;
  std::string name_;
};

}  // namespace w16::testing
