// Shared memory for the window's image, set up before the display is: its
// pages are faulted in on threads of their own while the program reads the
// desktop, so that the image costs next to nothing when the window is made.
#pragma once

#include <cstddef>
#include <thread>

namespace w16::x11 {

class ImageMemory {
 public:
  // A zeroed segment of bytes whose pages are being faulted in; empty when
  // the system gives no such segment.
  explicit ImageMemory(size_t bytes);
  ~ImageMemory();  // frees the segment unless it was taken
  ImageMemory(const ImageMemory&) = delete;
  ImageMemory& operator=(const ImageMemory&) = delete;

  // Hands the segment to the caller once its pages are in; false when
  // there is none or it is smaller than bytes. The caller marks it for
  // removal (IPC_RMID) once the server has attached it, and detaches it.
  bool Take(size_t bytes, int* shmid, char** address);

 private:
  void Wait();

  int shmid_ = -1;
  char* address_ = nullptr;
  size_t bytes_ = 0;
  std::thread toucher_;
};

}  // namespace w16::x11
