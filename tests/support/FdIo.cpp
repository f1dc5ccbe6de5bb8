#include "support/FdIo.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <string>

namespace testsupport {

void WriteAll(int fd, const void* data, size_t count, const char* what) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (count > 0) {
    const ssize_t n = ::write(fd, p, count);
    if (n > 0) {
      p += n;
      count -= static_cast<size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      struct pollfd pfd {
        fd, POLLOUT, 0
      };
      ::poll(&pfd, 1, 100);
    } else {
      throw std::runtime_error(std::string(what) + ": write failed");
    }
  }
}

std::vector<uint8_t> ReadAvailable(int fd) {
  std::vector<uint8_t> out;
  uint8_t buf[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    out.insert(out.end(), buf, buf + n);
  }
  return out;
}

std::vector<uint8_t> ReadFor(int fd, size_t count, int timeoutMs) {
  // Wall-clock time: a poll that returns early for a trickle of bytes must not use up
  // the time-out faster than it passes.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::vector<uint8_t> out;
  for (;;) {
    const auto more = ReadAvailable(fd);
    out.insert(out.end(), more.begin(), more.end());
    if (out.size() >= count || std::chrono::steady_clock::now() >= end) break;
    struct pollfd pfd {
      fd, POLLIN, 0
    };
    ::poll(&pfd, 1, 10);
  }
  return out;
}

size_t FillUntilFull(int fd) {
  const std::vector<uint8_t> chunk(4096, 'f');
  size_t filled = 0;
  for (;;) {
    const ssize_t n = ::write(fd, chunk.data(), chunk.size());
    if (n > 0) {
      filled += static_cast<size_t>(n);
      continue;
    }
    // The pty may find room again once it has moved bytes on to the far end.
    struct pollfd p {
      fd, POLLOUT, 0
    };
    if (::poll(&p, 1, 50) <= 0) return filled;
  }
}

}  // namespace testsupport
