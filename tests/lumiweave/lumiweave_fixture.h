// A platform session for one Lumiweave test: a screen of a given size and
// depth, a profile folder of its own, the LOOMER module loaded and the
// saver's state as at program start.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "core/session.h"
#include "host/host.h"
#include "savers/lumiweave/lumiweave.h"
#include "startup/session_start.h"

namespace lumiweave_test {

class LumiweaveTest : public ::testing::Test {
 protected:
  ~LumiweaveTest() override;

  // Starts the session; settings are written to control.ini before any
  // window exists, so the saver reads them at creation.
  void Start(int width = 640, int height = 480, int depth = 8,
             std::optional<uint32_t> runLimit = std::nullopt);
  void WriteSetting(const char* key, const char* value);
  // A full-screen window with the platform's default procedure, for driving
  // the drawing routines on their own.
  HWND CreatePlainWindow();
  // The saver window, created by the host as in run mode.
  HWND CreateSaver();
  // Delivers messages until the saver window has had `ticks` timer ticks,
  // then the paints those ticks caused.
  void PumpTicks(int ticks);

  uint32_t Raw(int x, int y) const;     // the framebuffer value
  uint32_t Shown(int x, int y) const;   // 0xRRGGBB as the screen shows it
  std::vector<uint32_t> Frame() const;  // every pixel as shown, row by row
  int LitPixels() const;                // pixels that are not black

  std::filesystem::path profileDir_;
  HINSTANCE instance_ = 0;
  HWND window_ = 0;
};

}  // namespace lumiweave_test
