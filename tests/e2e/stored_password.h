// The password as control.ini stores it, for the tests that type it.
#pragma once

#include <cstdio>
#include <string>

#include "password/password.h"

namespace w16::testing {

inline std::string Stored(const char* password) {
  char buffer[kPasswordBufferSize] = {};
  std::snprintf(buffer, sizeof buffer, "%s", password);
  ScramblePassword(buffer);
  return buffer;
}

}  // namespace w16::testing
