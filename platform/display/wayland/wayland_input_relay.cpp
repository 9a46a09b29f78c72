#include "display/wayland/wayland_input_relay.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstring>

namespace w16::wayland {

namespace {

socklen_t Address(pid_t parent, sockaddr_un* address) {
  std::memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  // An abstract name: the first byte of the path is 0.
  int n = std::snprintf(address->sun_path + 1, sizeof address->sun_path - 1, "w16-input-%d-%d",
                        static_cast<int>(getuid()), static_cast<int>(parent));
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
}

}  // namespace

InputRelay::~InputRelay() {
  if (fd_ >= 0) close(fd_);
}

bool InputRelay::Listen(pid_t parent) {
  fd_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  sockaddr_un address;
  socklen_t length = Address(parent, &address);
  if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0) {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    return false;
  }
  return true;
}

bool InputRelay::Open() {
  fd_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  return fd_ >= 0;
}

bool InputRelay::Receive(RelayedInput* input) {
  if (fd_ < 0) return false;
  for (;;) {
    RelayedInput got;
    ssize_t n = recv(fd_, &got, sizeof got, 0);
    if (n < 0) return false;
    // Anything else on the socket is not from a copy: dropped.
    if (n == static_cast<ssize_t>(sizeof got) && got.kind <= RelayedInput::kKeyUp &&
        got.button <= 2) {
      *input = got;
      return true;
    }
  }
}

void InputRelay::Send(const RelayedInput& input) {
  if (fd_ < 0) return;
  sockaddr_un address;
  // Addressed each time: the primary copy may bind after this one starts.
  socklen_t length = Address(getppid(), &address);
  (void)sendto(fd_, &input, sizeof input, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&address),
               length);
}

}  // namespace w16::wayland
