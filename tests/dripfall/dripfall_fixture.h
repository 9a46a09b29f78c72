// A platform session for one Dripfall test: an emulated screen, a fresh
// profile folder, the program's module loaded and the host's strings in
// place. Tests draw on the screen directly and call the saver's routines on
// a plain full-screen window, or create the real saver window.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "w16/w16.h"

namespace dripfall_test {

struct ScreenSize {
  int width = 64;
  int height = 48;
  int depth = 24;
};

// Every pixel different, so a moved pixel shows where it came from.
uint32_t UniquePixel(int x, int y, int depth);

class DripfallTest : public ::testing::Test {
 protected:
  void SetUp() override { StartSession({}); }
  void TearDown() override;

  // Restarts the platform; the saver's records are cleared, the settings
  // take their defaults and the generator is seeded with 1.
  // With a run limit, the message loop stops once the virtual clock passes it.
  void StartSession(ScreenSize size, int32_t epoch = 0, std::optional<uint32_t> runLimitMs = {},
                    const std::string& inputScript = "");

  void WriteSetting(const char* key, const char* value);
  // The "key=value" lines of the saver's section of control.ini, in file order.
  std::vector<std::string> SaverSectionLines() const;
  // A visible pop-up covering the screen, with the platform's default window
  // procedure: a window to call the effects on.
  HWND CreatePlainWindow();
  // The saver window, created by the host as a run would create it.
  HWND CreateDripfallWindow();
  void Tick(HWND hwnd, int count = 1);

  void FillScreen(const std::function<uint32_t(int, int)>& pixel);
  void FillUnique();
  uint32_t Pixel(int x, int y) const;
  std::vector<uint32_t> Pixels() const;
  // Every bit of a pixel inverted, within the screen's depth.
  uint32_t Inverted(uint32_t pixel) const;

  ScreenSize size_;
  HINSTANCE instance_ = 0;
  std::string profileDir_;
};

}  // namespace dripfall_test
