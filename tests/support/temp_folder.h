// A folder of the test's own under the system's temporary folder, made
// before each test and removed, with all it holds, after it: a profile
// folder, pictures and input scripts for the programs a test starts.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace w16::testing {

class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The file or folder called name in the test's folder.
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // Writes text to the file called name there; returns its path.
  std::string WriteFile(const std::string& name, const std::string& text) const;

  std::filesystem::path dir_;  // named after the test suite
};

}  // namespace w16::testing
