#include "display/x11/x11_image_memory.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <system_error>

#include "display/x11/x11_backend.h"
#include "display/x11/x11_pages.h"

namespace w16::x11 {

ImageMemory::ImageMemory(size_t bytes) {
  if (bytes == 0) return;
  int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return;
  void* address = shmat(id, nullptr, 0);
#ifdef __linux__
  // Marked for removal at once, so that it cannot outlive us however we
  // end: Linux lets the server attach a segment so marked. Elsewhere the
  // image marks it once the server has attached it.
  shmctl(id, IPC_RMID, nullptr);
#endif
  if (address == reinterpret_cast<void*>(-1)) {
    shmctl(id, IPC_RMID, nullptr);
    return;
  }
  shmid_ = id;
  address_ = static_cast<char*>(address);
  bytes_ = bytes;
  auto touch = [address = address_, bytes] {
    TouchZeroedPages(address, bytes, ImageTouchers(bytes));
  };
  try {
    toucher_ = std::thread(touch);
  } catch (const std::system_error&) {
    touch();
  }
}

ImageMemory::~ImageMemory() {
  Wait();
  if (!address_) return;
  shmctl(shmid_, IPC_RMID, nullptr);
  shmdt(address_);
}

void ImageMemory::Wait() {
  if (toucher_.joinable()) toucher_.join();
}

bool ImageMemory::Take(size_t bytes, int* shmid, char** address) {
  Wait();
  if (!address_ || bytes > bytes_) return false;
  *shmid = shmid_;
  *address = address_;
  shmid_ = -1;
  address_ = nullptr;
  bytes_ = 0;
  return true;
}

}  // namespace w16::x11

namespace w16 {

std::shared_ptr<x11::ImageMemory> X11PrepareImageMemory(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  // 32 bits a pixel, the only image format the backend draws into.
  auto memory = std::make_shared<x11::ImageMemory>(size_t(width) * size_t(height) * 4);
  return memory;
}

}  // namespace w16
