// A hosted saver whose window changed size starts again on the new size, as
// a new run of the same program: the saver reads the screen's size once,
// when its window is made. The picture it started from goes along in memory
// (W16_PICTURE names it), since the screen under the window now shows the
// saver's own drawing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "picture/picture.h"

namespace w16 {

// Waits for a window that is still being dragged to settle before starting
// again: true once ms have passed since the last change of size.
class ResizeSettle {
 public:
  static constexpr uint32_t kSettleMs = 250;
  void Changed(uint32_t now) { changedAt_ = now; }
  bool Settled(uint32_t now) const { return changedAt_ && now - *changedAt_ >= kSettleMs; }

 private:
  std::optional<uint32_t> changedAt_;
};

// What the new run must be told to go on from where this one is, nowMs into
// it: the rest of the run limit (the new run ends when this one would have)
// and the clock time() counts from ("NAME=value" each), each a value the
// new run reads back.
std::vector<std::string> CarriedSettings(std::optional<uint32_t> runMs,
                                         std::optional<int32_t> epoch, uint32_t nowMs);

// The environment for the new run: environment ("NAME=value" each) with
// W16_PICTURE set to picturePath (unchanged when picturePath is empty), and
// each of carried in place of the setting of its name.
std::vector<std::string> RestartEnvironment(const std::vector<std::string>& environment,
                                            const std::string& picturePath,
                                            const std::vector<std::string>& carried = {});

// Starts the program again with the same arguments (argv as main had it).
// picture, when given, is written to memory the new run inherits and shown
// by it. Returns only when that cannot be done, with error saying why.
void RestartProgram(char** argv, const RgbImage* picture, const std::vector<std::string>& carried,
                    std::string* error);

}  // namespace w16
