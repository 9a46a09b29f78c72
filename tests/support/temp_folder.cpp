/*
 * Gives each test a fresh folder and deletes the whole tree afterwards, with dir_ as the link
 * between the two steps.
 */
#include "support/temp_folder.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>

namespace w16::testing {

void TempFolderTest::SetUp() {
  // A parameterised suite's name holds a '/'.
  std::string suite = ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
  // A slash would make mkdtemp look for a parent folder: "Sizes/Draw" becomes "Sizes-Draw".
  std::replace(suite.begin(), suite.end(), '/', '-');
  std::string pattern = (std::filesystem::temp_directory_path() / (suite + "-XXXXXX")).string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr) << pattern;
  dir_ = pattern;
}

void TempFolderTest::TearDown() {
  // Still empty when SetUp's assertion failed, as that returns before dir_ is set.
  if (dir_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

std::string TempFolderTest::WriteFile(const std::string& name, const std::string& text) const {
  std::ofstream(Path(name)) << text;
  return Path(name);
}

}  // namespace w16::testing
