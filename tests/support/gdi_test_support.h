// Small fixtures for the GDI tests: a session on a tiny screen, raw pixel
// access to the screen and to bitmaps, and memory contexts that clean up.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "core/screen.h"
#include "core/session.h"
#include "gdi/objects.h"
#include "startup/session_start.h"
#include "w16/w16.h"

namespace gditest {

struct ScreenSession {
  ScreenSession(int width, int height, int depth) {
    w16::SessionOptions options;
    options.width = width;
    options.height = height;
    options.depth = depth;
    w16::BeginSession(std::move(options));
  }
  ~ScreenSession() { w16::EndSession(); }
};

inline w16::Surface& ScreenSurface() { return w16::TheScreen().surface(); }

// Sets every pixel of a surface to pattern(x, y).
inline void Paint(w16::Surface& s, const std::function<uint32_t(int, int)>& pattern) {
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) s.Set(x, y, pattern(x, y));
}

inline w16::Surface Snapshot(const w16::Surface& s) {
  w16::Surface copy;
  copy.Allocate(s.width(), s.height(), s.depth());
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) copy.Set(x, y, s.Get(x, y));
  return copy;
}

inline std::vector<uint32_t> Pixels(const w16::Surface& s) {
  std::vector<uint32_t> v;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) v.push_back(s.Get(x, y));
  return v;
}

// Compares every pixel with expected(x, y) and names the first few that differ.
inline ::testing::AssertionResult SurfaceIs(const w16::Surface& s,
                                            const std::function<uint32_t(int, int)>& expected) {
  int wrong = 0;
  auto result = ::testing::AssertionFailure();
  for (int y = 0; y < s.height(); ++y) {
    for (int x = 0; x < s.width(); ++x) {
      uint32_t want = expected(x, y), got = s.Get(x, y);
      if (want == got) continue;
      if (++wrong <= 5)
        result << "(" << x << "," << y << ") is 0x" << std::hex << got << " not 0x" << want
               << std::dec << "; ";
    }
  }
  if (wrong == 0) return ::testing::AssertionSuccess();
  return result << wrong << " pixels differ";
}

// A memory context with its own bitmap selected; deselects and frees both.
struct MemoryDC {
  HDC dc = 0;
  HBITMAP bitmap = 0;
  HGDIOBJ previous = 0;
  MemoryDC(int width, int height) {
    dc = CreateCompatibleDC(0);
    bitmap = CreateCompatibleBitmap(dc, static_cast<int16_t>(width), static_cast<int16_t>(height));
    previous = SelectObject(dc, bitmap);
  }
  ~MemoryDC() {
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  w16::Surface& surface() {
    return w16::gdi::Find<w16::gdi::BitmapObject>(bitmap, w16::ObjectKind::Bitmap)->surface;
  }
};

// The screen's context; released at the end of the scope.
struct ScreenDC {
  HDC dc = GetDC(0);
  ~ScreenDC() { ReleaseDC(0, dc); }
  operator HDC() const { return dc; }
};

}  // namespace gditest
