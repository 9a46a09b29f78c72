/*
 * A first-fit allocator over one arena: the map of used runs, sorted by offset, is the whole
 * bookkeeping, so freeing just drops an entry.
 */
#include "kernel/local_heap.h"

namespace w16::kernel {

namespace {
constexpr size_t kAlign = 8;
size_t RoundUp(size_t n) { return (n + kAlign - 1) / kAlign * kAlign; }
}  // namespace

void LocalHeap::Reset(size_t size) {
  size_ = size;
  arena_.reset(size ? new unsigned char[size] : nullptr);
  used_.clear();
}

void* LocalHeap::Allocate(size_t bytes) {
  size_t need = RoundUp(bytes == 0 ? 1 : bytes);
  size_t start = 0;
  for (const auto& [offset, length] : used_) {
    // The gap before this run is offset - start: with runs 0+8 and 24+8, a need of 16 fits at 8.
    if (offset - start >= need) break;
    start = RoundUp(offset + length);
  }
  if (start + need > size_) return nullptr;
  used_.emplace(start, need);
  return arena_.get() + start;
}

bool LocalHeap::Free(void* block) {
  auto* p = static_cast<unsigned char*>(block);
  if (!arena_ || p < arena_.get() || p >= arena_.get() + size_) return false;
  return used_.erase(static_cast<size_t>(p - arena_.get())) == 1;
}

}  // namespace w16::kernel
