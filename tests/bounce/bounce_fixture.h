// A platform session for one Bounce test: a small screen at depth 24, a
// fresh profile folder, the program's module loaded and the host's strings
// in place, as the program has them when its saver window is made. Copy it
// with the saver: tests of a new saver start from here.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/screen.h"
#include "core/session.h"
#include "host/host.h"
#include "savers/bounce/bounce.h"
#include "startup/input_script.h"
#include "startup/session_start.h"

namespace bounce_test {

class BounceTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 64, kHeight = 48;

  void SetUp() override { Start(""); }
  void TearDown() override {
    w16::EndSession();
    std::filesystem::remove_all(profileDir_);
  }

  // Starts anew; an input script drives dialogs, and the run limit ends one
  // that hangs.
  void Start(const std::string& inputScript) {
    w16::EndSession();
    if (!profileDir_.empty()) std::filesystem::remove_all(profileDir_);
    profileDir_ = (std::filesystem::temp_directory_path() / "bounce-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(profileDir_.data()), nullptr);
    w16::SessionOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.depth = 24;
    options.profileDir = profileDir_;
    options.runLimit = 10000;
    options.module = &w16ProgramModule;
    std::string error;
    ASSERT_TRUE(w16::ParseInputScript(inputScript, &options.input, &error)) << error;
    instance_ = w16::BeginSession(std::move(options));
    ASSERT_NE(instance_, 0);
    SaverWindow = 0;
    SaverInstance = instance_;
    LoadString(instance_, IDS_SAVER_SECTION, SaverSectionName, sizeof SaverSectionName);
    LoadSaverStrings();
    BounceState = {};
  }

  void WriteSetting(const char* key, const char* value) {
    WritePrivateProfileString(SaverSectionName, key, value, ProfileFileName);
  }
  // The "key=value" lines of the saver's section of control.ini, in file order.
  std::vector<std::string> SaverSectionLines() const {
    std::ifstream file(std::filesystem::path(profileDir_) / ProfileFileName);
    std::vector<std::string> lines;
    bool inSection = false;
    for (std::string line; std::getline(file, line);) {
      if (!line.empty() && line.front() == '[')
        inSection = line == "[" + std::string(SaverSectionName) + "]";
      else if (inSection && !line.empty())
        lines.push_back(line);
    }
    return lines;
  }

  // The saver window, made by the host as a full-screen run makes it.
  HWND CreateSaverWindowAsARunDoes() {
    char noSwitch[] = "";
    EXPECT_TRUE(CreateSaverWindow(instance_, 0, SW_SHOW, noSwitch));
    return SaverWindow;
  }
  void Tick(HWND hwnd, int count = 1) {
    for (int i = 0; i < count; ++i) SendMessage(hwnd, WM_TIMER, SAVER_TIMER_ID, 0);
  }
  // 0xRRGGBB of a screen pixel.
  uint32_t Pixel(int x, int y) const { return w16::TheScreen().surface().Get(x, y) & 0xFFFFFF; }

  HINSTANCE instance_ = 0;
  std::string profileDir_;
};

}  // namespace bounce_test
