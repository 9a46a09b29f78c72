// The saver programs the build declares (savers/CMakeLists.txt), as
// tests/CMakeLists.txt hands them to the end-to-end tests: those the install
// and the package hold, and the examples, which they do not.
#pragma once

#include <string>
#include <vector>

namespace w16::testing {

inline std::vector<std::string> SplitPrograms(const std::string& list) {
  std::vector<std::string> programs;
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    if (end > start) programs.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return programs;
}

inline std::vector<std::string> ShippedPrograms() { return SplitPrograms(W16_SHIPPED_PROGRAMS); }
inline std::vector<std::string> ExamplePrograms() { return SplitPrograms(W16_EXAMPLE_PROGRAMS); }

}  // namespace w16::testing
