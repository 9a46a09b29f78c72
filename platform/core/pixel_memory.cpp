#include "core/pixel_memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <mutex>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define W16_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define W16_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define W16_POISON(p, n) ((void)(p), (void)(n))
#define W16_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace w16 {

namespace {

// Smaller blocks are malloc's business.
constexpr size_t kPoolFrom = size_t{256} << 10;
// Blocks are powers of two, so every one from a huge page up is a whole
// number of them (aligned_alloc wants the size a multiple of the alignment).
constexpr size_t kHugePage = size_t{2} << 20;

struct Block {
  uint8_t* p;
  size_t capacity;
};

struct Pool {
  std::mutex mutex;
  std::vector<Block> blocks;  // oldest first
  size_t bytes = 0;
};

Pool& ThePool() {
  static Pool* pool = new Pool;  // outlives every static surface
  return *pool;
}

uint8_t* NewBlock(size_t capacity) {
  size_t alignment = capacity >= kHugePage ? kHugePage : 4096;
  auto* p = static_cast<uint8_t*>(std::aligned_alloc(alignment, capacity));
  // Only a hint: without huge pages the memory is as good.
  if (p && capacity >= kHugePage) madvise(p, capacity, MADV_HUGEPAGE);
  return p;
}

}  // namespace

void FreePixels::operator()(uint8_t* p) const {
  if (!capacity) {
    std::free(p);
    return;
  }
  Pool& pool = ThePool();
  std::vector<Block> evicted;
  {
    std::lock_guard lock(pool.mutex);
    W16_POISON(p, capacity);
    pool.blocks.push_back(Block{p, capacity});
    pool.bytes += capacity;
    while (pool.blocks.size() > kPooledBlocks || pool.bytes > kPooledBytes) {
      evicted.push_back(pool.blocks.front());
      pool.bytes -= pool.blocks.front().capacity;
      pool.blocks.erase(pool.blocks.begin());
    }
  }
  for (const Block& b : evicted) {
    W16_UNPOISON(b.p, b.capacity);
    std::free(b.p);
  }
}

PixelMemory AllocatePixels(size_t bytes) {
  if (bytes < kPoolFrom) {
    return PixelMemory(static_cast<uint8_t*>(std::malloc(bytes ? bytes : 1)), FreePixels{});
  }
  // Sizes go by powers of two, so that blocks fit the next request of about
  // the same size and never waste more than half.
  size_t capacity = std::bit_ceil(bytes);
  Pool& pool = ThePool();
  {
    std::lock_guard lock(pool.mutex);
    auto it = std::find_if(pool.blocks.rbegin(), pool.blocks.rend(),
                           [&](const Block& b) { return b.capacity == capacity; });
    if (it != pool.blocks.rend()) {
      Block b = *it;
      pool.blocks.erase(std::next(it).base());
      pool.bytes -= b.capacity;
      W16_UNPOISON(b.p, b.capacity);
      return PixelMemory(b.p, FreePixels{b.capacity});
    }
  }
  uint8_t* p = NewBlock(capacity);
  return PixelMemory(p, FreePixels{p ? capacity : 0});
}

size_t PooledPixelBytes() {
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  return pool.bytes;
}

}  // namespace w16
