// Making the pages of large, fresh buffers present cheaply. The first touch
// of each page is what makes a 4K image slow to set up: asking the kernel for
// them all at once, on a few threads, or in huge pages where it gives them,
// costs a fraction of faulting them in one by one.
#pragma once

#include <cstddef>

namespace w16::x11 {

// Asks the kernel to make bytes at begin present and writable; false when
// it cannot (a kernel without MADV_POPULATE_WRITE, say).
using PopulateFn = bool (*)(char* begin, size_t bytes);
bool PopulateWithMadvise(char* begin, size_t bytes);

// Makes the pages of zero-filled memory present, parts pieces at a time on
// threads of their own. A piece that populate refuses has a zero written to
// each of its pages instead, so the memory still reads as zeros after.
void TouchZeroedPages(char* begin, size_t bytes, int parts,
                      PopulateFn populate = PopulateWithMadvise);

// Asks for huge pages for the whole 2 MB stretches of bytes at begin, which
// nothing may have touched yet; a hint the kernel is free to ignore.
void AdviseHugePages(void* begin, size_t bytes);

// How many threads to fault in an image of bytes with: one for every few
// megabytes, four at most (more contend in the kernel and gain nothing).
int ImageTouchers(size_t bytes);

}  // namespace w16::x11
