// A module's local heap: a fixed arena of the size the module declares, so
// a program that asks for more than its heap holds gets null, and its own
// out-of-memory path runs, rather than the heap growing without bound.
#pragma once

#include <cstddef>
#include <map>
#include <memory>

namespace w16::kernel {

class LocalHeap {
 public:
  void Reset(size_t size);
  void* Allocate(size_t bytes);  // null when no free run is large enough
  bool Free(void* block);        // false for a pointer it did not hand out
  size_t size() const { return size_; }

 private:
  std::unique_ptr<unsigned char[]> arena_;
  size_t size_ = 0;
  std::map<size_t, size_t> used_;  // offset -> length
};

class LocalHeap;
LocalHeap* ProgramHeap();

}  // namespace w16::kernel
