#include "display/x11/x11_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "core/run_in_parallel.h"

namespace w16::x11 {

namespace {
// Populating holds the process's memory map lock for reading: in pieces of
// this size, a thread that maps memory meanwhile (malloc, shmat) waits
// for a fraction of a millisecond, not for the whole image.
constexpr uintptr_t kPieceBytes = uintptr_t{512} << 10;
}  // namespace

bool PopulateWithMadvise(char* begin, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  return madvise(begin, bytes, MADV_POPULATE_WRITE) == 0;
#else
  (void)begin, (void)bytes;
  return false;
#endif
}

void AdviseHugePages(void* begin, size_t bytes) {
#ifdef MADV_HUGEPAGE
  constexpr uintptr_t kHuge = uintptr_t{2} << 20;
  uintptr_t from = (reinterpret_cast<uintptr_t>(begin) + kHuge - 1) / kHuge * kHuge;
  uintptr_t to = (reinterpret_cast<uintptr_t>(begin) + bytes) / kHuge * kHuge;
  if (from < to) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
  (void)begin, (void)bytes;
#endif
}

int ImageTouchers(size_t bytes) {
  constexpr size_t kBytesPerToucher = size_t{8} << 20;
  constexpr size_t kMaxTouchers = 4;
  return static_cast<int>(std::min(bytes / kBytesPerToucher + 1, kMaxTouchers));
}

void TouchZeroedPages(char* begin, size_t bytes, int parts, PopulateFn populate) {
  if (!begin || bytes == 0) return;
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  // madvise wants a page-aligned start; the pieces are whole pages.
  uintptr_t start = reinterpret_cast<uintptr_t>(begin) / page * page;
  uintptr_t end = reinterpret_cast<uintptr_t>(begin) + bytes;
  size_t pages = (end - start + page - 1) / page;
  parts = static_cast<int>(std::clamp<size_t>(static_cast<size_t>(std::max(parts, 1)), 1, pages));
  size_t perPart = (pages + parts - 1) / parts;
  RunInParallel(parts, [&](int part) {
    uintptr_t from = start + part * perPart * page;
    uintptr_t to = std::min(from + perPart * page, end);
    if (from >= to) return;
    for (uintptr_t piece = from; piece < to; piece += kPieceBytes) {
      uintptr_t pieceEnd = std::min(piece + kPieceBytes, to);
      if (populate && populate(reinterpret_cast<char*>(piece), pieceEnd - piece)) continue;
      // The part of a first page that lies before begin is not ours to write.
      for (uintptr_t at = std::max(piece, reinterpret_cast<uintptr_t>(begin)); at < pieceEnd;
           at = (at / page + 1) * page) {
        *reinterpret_cast<volatile char*>(at) = 0;
      }
    }
  });
}

}  // namespace w16::x11
