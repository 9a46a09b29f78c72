// Faulting in fresh image memory: every page ends up present and the memory
// still reads as zeros, whether the kernel populates it or the fallback
// writes to it, and however the memory divides into parts.
#include "display/x11/x11_pages.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/shm.h>
#include <unistd.h>

#include <mutex>
#include <vector>

#include "display/x11/x11_image_memory.h"

namespace w16::x11 {
namespace {

const size_t kPage = static_cast<size_t>(sysconf(_SC_PAGESIZE));

// Shared anonymous memory, like a segment: present only once touched.
struct Mapping {
  explicit Mapping(size_t bytes) : bytes(bytes) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    data = p == MAP_FAILED ? nullptr : static_cast<char*>(p);
  }
  ~Mapping() {
    if (data) munmap(data, bytes);
  }
  size_t PresentPages() const {
    std::vector<unsigned char> present((bytes + kPage - 1) / kPage);
    if (mincore(data, bytes, present.data()) != 0) return 0;
    size_t n = 0;
    for (unsigned char p : present) n += p & 1;
    return n;
  }
  bool AllZero() const {
    for (size_t i = 0; i < bytes; ++i) {
      if (data[i]) return false;
    }
    return true;
  }
  size_t bytes;
  char* data;
};

bool Refuse(char*, size_t) { return false; }

// A populate that does the work itself and notes the pieces it was given.
std::mutex piecesMutex;
std::vector<std::pair<char*, size_t>> pieces;
bool NotePiece(char* begin, size_t bytes) {
  {
    std::lock_guard<std::mutex> lock(piecesMutex);
    pieces.emplace_back(begin, bytes);
  }
  for (size_t at = 0; at < bytes; at += kPage) begin[at] = 0;
  return true;
}

TEST(TouchZeroedPagesTest, EveryPageIsPresentAndZeroAfterward) {
  struct Case {
    size_t pages;
    int parts;
  };
  const Case cases[] = {{1, 1}, {1, 4}, {3, 4}, {16, 1}, {17, 4}, {64, 3}};
#ifdef W16_TEST_EMULATOR
  // The user-mode emulator a cross build's tests run under answers every
  // madvise with success and does nothing, so there the kernel's populate
  // cannot be checked (the program only faults its pages in later).
  const PopulateFn populates[] = {&Refuse, &NotePiece};
#else
  const PopulateFn populates[] = {&PopulateWithMadvise, &Refuse, &NotePiece};
#endif
  for (PopulateFn populate : populates) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.pages << " pages in " << c.parts << " parts, populate "
                                      << (populate == &Refuse ? "refusing" : "working"));
      Mapping m(c.pages * kPage);
      ASSERT_NE(m.data, nullptr);
      ASSERT_EQ(m.PresentPages(), 0u);
      pieces.clear();
      TouchZeroedPages(m.data, m.bytes, c.parts, populate);
      EXPECT_EQ(m.PresentPages(), c.pages);
      EXPECT_TRUE(m.AllZero());
      if (populate == &NotePiece) {
        // The pieces are whole pages that cover the memory once.
        size_t covered = 0;
        for (auto [begin, bytes] : pieces) {
          EXPECT_EQ((begin - m.data) % kPage, 0u);
          covered += bytes;
        }
        EXPECT_EQ(covered, m.bytes);
        EXPECT_LE(pieces.size(), size_t(c.parts));
      }
    }
  }
}

TEST(TouchZeroedPagesTest, MemoryNotStartingOnAPageIsTouchedWithoutWritingBeforeIt) {
  Mapping m(4 * kPage);
  ASSERT_NE(m.data, nullptr);
  m.data[10] = 7;  // before the memory handed over: must survive the fallback
  TouchZeroedPages(m.data + 11, 3 * kPage, 2, &Refuse);
  EXPECT_EQ(m.data[10], 7);
  EXPECT_EQ(m.PresentPages(), 4u);
}

TEST(ImageMemoryTest, IsTakenOnceAndOnlyForWhatFits) {
  ImageMemory memory(5 * kPage + 12);
  int shmid = -1;
  char* address = nullptr;
  EXPECT_FALSE(memory.Take(6 * kPage, &shmid, &address));  // too small: kept
  ASSERT_TRUE(memory.Take(5 * kPage, &shmid, &address));
  ASSERT_NE(address, nullptr);
  bool zero = true;
  for (size_t i = 0; i < 5 * kPage + 12; ++i) zero = zero && address[i] == 0;
  EXPECT_TRUE(zero);
  address[5 * kPage + 11] = 1;  // all of it is ours
  EXPECT_FALSE(memory.Take(kPage, &shmid, &address));
  shmctl(shmid, IPC_RMID, nullptr);
  shmdt(address);
}

}  // namespace
}  // namespace w16::x11
