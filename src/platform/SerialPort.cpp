#include "platform/SerialPort.h"

#include <fcntl.h>
#include <linux/major.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace platform {
namespace {

using Steady = std::chrono::steady_clock;

// The buffer starts small and doubles up to kBufferLimit as input piles up.
constexpr size_t kInitialCapacity = 64u << 10;

PortWatcher* gWatcher = nullptr;
SerialPort* gPorts = nullptr;  // ports holding a descriptor (intrusive list)

speed_t SpeedFor(int baud) {
  switch (baud) {
    case 600:
      return B600;
    case 1200:
      return B1200;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    case 115200:
      return B115200;
    default:
      return B0;
  }
}

// Pseudo-terminal slaves: Unix98 (/dev/pts/N) and the legacy BSD ones. TIOCEXCL is
// kept off them: the simulated logger and the tests open the slave themselves.
bool IsPtySlave(const struct stat& st) {
  unsigned m = major(st.st_rdev);
  return m == PTY_SLAVE_MAJOR ||
         (m >= UNIX98_PTY_SLAVE_MAJOR && m < UNIX98_PTY_SLAVE_MAJOR + UNIX98_PTY_MAJOR_COUNT);
}

// What a hang-up is called where the system gives no error number (a read of 0, POLLHUP).
constexpr const char* kHungUp = "hung up";

std::string ErrnoText(int err) {
  return std::strerror(err);
}

// How long a write of `count` bytes may take: their wire time plus 10 % and 100 ms.
Steady::duration WriteAllowance(const LineFormat& format, size_t count) {
  double bits = static_cast<double>(count) * BitsPerByte(format);
  double wireUs = bits * 1e6 / std::max(format.baud, 1);
  auto us = static_cast<int64_t>(std::min(wireUs * 1.1, 1e12)) + 100000;
  return std::chrono::microseconds(us);
}

}  // namespace

int BitsPerByte(const LineFormat& format) {
  return 1 + format.dataBits + (format.parity == Parity::None ? 0 : 1) + format.stopBits;
}

void ReportPortError(const std::string& deviceAndReason) {
  // One write, so that the line is not broken up by another process's output.
  const std::string line = "kvhost: " + deviceAndReason + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

std::string DeviceForCom(int comNumber) {
  if (comNumber < 1) return std::string();
  std::string var = "KVHOST_COM" + std::to_string(comNumber);
  const char* value = std::getenv(var.c_str());
  if (value != nullptr && value[0] != '\0') return value;
  return "/dev/ttyS" + std::to_string(comNumber - 1);
}

void SetPortWatcher(PortWatcher* watcher) {
  if (watcher == gWatcher) return;
  for (SerialPort* p = gPorts; p != nullptr; p = p->next_) {
    if (p->watched_ && gWatcher != nullptr) gWatcher->Unwatch(p->fd_);
    p->watched_ = p->listening_ = false;
  }
  gWatcher = watcher;
  if (gWatcher == nullptr) return;
  for (SerialPort* p = gPorts; p != nullptr;) {
    SerialPort* next = p->next_;  // a Watch that drains may drop p from the list
    p->watched_ = p->listening_ = true;
    gWatcher->Watch(p->fd_, p);
    p = next;
  }
}

SerialPort::~SerialPort() {
  Close();
}

bool SerialPort::Open(const std::string& device, const LineFormat& format, std::string* error) {
  if (open_) Close();
  auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
  };
  if (device.empty()) return fail("no device named");
  if (SpeedFor(format.baud) == B0)
    return fail(device + ": unsupported speed " + std::to_string(format.baud));
  if (format.dataBits != 7 && format.dataBits != 8)
    return fail(device + ": unsupported data bits " + std::to_string(format.dataBits));
  if (format.stopBits != 1 && format.stopBits != 2)
    return fail(device + ": unsupported stop bits " + std::to_string(format.stopBits));

  int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(device + ": " + ErrnoText(errno));
  fd_ = fd;
  format_ = format;
  std::string why;
  if (!Configure(&why)) {
    DropDescriptor();
    return fail(device + ": " + why);
  }
  device_ = device;
  open_ = true;
  overrun_ = 0;
  droppedWrites_ = 0;
  ++openings_;
  start_ = count_ = 0;
  Link();
  if (gWatcher != nullptr) {
    watched_ = listening_ = true;
    gWatcher->Watch(fd_, this);
  }
  return true;
}

bool SerialPort::Configure(std::string* error) {
  struct stat st;
  if (::fstat(fd_, &st) != 0) {
    *error = "cannot examine the device: " + ErrnoText(errno);
    return false;
  }
  if (!S_ISCHR(st.st_mode)) {
    *error = "not a serial device";
    return false;
  }
  // flock holds against every other open, our own process and root included; TIOCEXCL
  // does not stop root but keeps other programs that do not lock away from the port.
  int rc;
  do {
    rc = ::flock(fd_, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    *error = errno == EWOULDBLOCK ? "already in use" : "cannot lock: " + ErrnoText(errno);
    return false;
  }
  struct termios t;
  if (::tcgetattr(fd_, &t) != 0) {
    *error = errno == ENOTTY ? "not a serial device"
                             : "cannot read the line settings: " + ErrnoText(errno);
    return false;
  }
  const bool pty = IsPtySlave(st);
  if (!pty) {
    if (::ioctl(fd_, TIOCEXCL) != 0) {
      *error = "cannot take the device exclusively: " + ErrnoText(errno);
      return false;
    }
    exclusive_ = true;
  }
  ::cfmakeraw(&t);
  t.c_iflag &= ~(IXON | IXOFF | IXANY);
  t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  t.c_cflag |= CLOCAL | CREAD;
  // A pty carries whole bytes: it keeps CS8 without parity whatever it is asked, and
  // the kernel refuses with EINVAL a change that only asks for 7 data bits or parity
  // (9600 8N1 to 9600 7E1). So a pty is only ever asked for what it keeps.
  if (format_.dataBits == 7 && !pty) {
    t.c_cflag |= CS7;
  } else {
    t.c_cflag |= CS8;
  }
  if (format_.parity == Parity::Even && !pty) t.c_cflag |= PARENB;
  if (format_.stopBits == 2) t.c_cflag |= CSTOPB;
  // VMIN 1: the watch wakes at the first byte, so that while it listens every byte
  // reaches the buffer through it and a read need not ask the device (Read).
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  speed_t speed = SpeedFor(format_.baud);
  if (::cfsetispeed(&t, speed) != 0 || ::cfsetospeed(&t, speed) != 0) {
    *error = "cannot set the speed: " + ErrnoText(errno);
    return false;
  }
  // Settings are not compared after this: a pty keeps only some of them.
  if (::tcsetattr(fd_, TCSANOW, &t) != 0) {
    *error = "cannot apply the line settings: " + ErrnoText(errno);
    return false;
  }
  return true;
}

bool SerialPort::Close() {
  if (!open_) return true;
  bool ok = DropDescriptor();
  open_ = false;
  device_.clear();
  ring_.reset();
  cap_ = start_ = count_ = 0;
  return ok;
}

void SerialPort::Vanish(const std::string& reason) {
  ReportPortError(device_ + ": " + reason);
  DropDescriptor();
}

bool SerialPort::DropDescriptor() {
  if (fd_ < 0) return true;
  // fd_ is cleared first: the watcher may call back into this port from Unwatch.
  int fd = fd_;
  fd_ = -1;
  Unlink();
  listening_ = false;
  if (watched_) {
    watched_ = false;
    if (gWatcher != nullptr) gWatcher->Unwatch(fd);
  }
  if (exclusive_) {
    ::ioctl(fd, TIOCNXCL);  // fails on a hung-up device, which is no longer held anyway
    exclusive_ = false;
  }
  // After EINTR the descriptor is gone on Linux: no retry.
  return ::close(fd) == 0 || errno == EINTR;
}

void SerialPort::Link() {
  if (linked_) return;
  prev_ = nullptr;
  next_ = gPorts;
  if (gPorts != nullptr) gPorts->prev_ = this;
  gPorts = this;
  linked_ = true;
}

void SerialPort::Unlink() {
  if (!linked_) return;
  if (prev_ != nullptr) prev_->next_ = next_;
  if (next_ != nullptr) next_->prev_ = prev_;
  if (gPorts == this) gPorts = next_;
  prev_ = next_ = nullptr;
  linked_ = false;
}

void SerialPort::Grow() {
  size_t newCap = cap_ == 0 ? kInitialCapacity : std::min(cap_ * 2, kBufferLimit);
  if (newCap <= cap_) return;
  std::unique_ptr<uint8_t[]> bigger(new (std::nothrow) uint8_t[newCap]);
  if (!bigger) return;  // stays full: further input counts as overrun
  size_t first = std::min(count_, cap_ - start_);
  if (first > 0) std::memcpy(bigger.get(), ring_.get() + start_, first);
  if (count_ > first) std::memcpy(bigger.get() + first, ring_.get(), count_ - first);
  ring_ = std::move(bigger);
  cap_ = newCap;
  start_ = 0;
}

uint8_t* SerialPort::TailRoom(size_t* room) {
  if (count_ >= kBufferLimit) return nullptr;
  if (count_ == cap_) Grow();
  if (count_ == cap_) return nullptr;
  if (count_ == 0) start_ = 0;
  size_t end = (start_ + count_) % cap_;
  *room = end >= start_ ? cap_ - end : start_ - end;
  return ring_.get() + end;
}

void SerialPort::Drain() {
  // The watch woke for input on a port read on a rhythm: the reads take the rest.
  if (DrainDevice(/*checkHangUp=*/true) > 0) RestWatch();
}

void SerialPort::WatchBack() {
  if (watched_) listening_ = true;
}

void SerialPort::RestWatch() {
  if (!watched_ || readEveryMs_ <= 0 || gWatcher == nullptr) return;
  // Cleared first: from now on only a read takes what the device holds.
  listening_ = false;
  gWatcher->Rest(fd_, 2 * readEveryMs_);
}

size_t SerialPort::DrainDevice(bool checkHangUp) {
  // One call reads until a read comes back short, and at most a full buffer's worth,
  // so that a device that never stops sending cannot hold the event loop; the watch
  // fires again for the rest.
  size_t budget = kBufferLimit;
  size_t taken = 0;
  while (fd_ >= 0 && budget > 0) {
    uint8_t spill[4096];
    size_t room = 0;
    uint8_t* dst = TailRoom(&room);
    bool overrun = dst == nullptr;
    if (overrun) {
      // Full: the oldest bytes stay, the new ones are read and dropped so that the
      // descriptor does not stay readable for ever.
      dst = spill;
      room = sizeof spill;
    }
    room = std::min(room, budget);
    ssize_t n = ::read(fd_, dst, room);
    if (n > 0) {
      budget -= static_cast<size_t>(n);
      taken += static_cast<size_t>(n);
      if (overrun) {
        overrun_ += static_cast<uint64_t>(n);
      } else {
        count_ += static_cast<size_t>(n);
      }
      // Less than asked for: the device holds no more for now, and a second read would
      // only say so. A hang-up shows at the next watch event or read.
      if (static_cast<size_t>(n) < room) return taken;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!checkHangUp) return taken;
      // A device that reports its hang-up to poll while its read still says "no
      // data". Never reached on a pty: a hung-up pty (its master closed, or the slave
      // hung up) reads 0 or EIO above. Kept for real serial devices, whose drivers
      // are not all alike.
      struct pollfd p {
        fd_, POLLIN, 0
      };
      if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLNVAL)) != 0) Vanish(kHungUp);
      return taken;
    }
    // End of file (a hang-up), EIO or any other error: the device is gone.
    Vanish(n == 0 ? kHungUp : ErrnoText(errno));
    return taken;
  }
  return taken;
}

[[gnu::hot]] size_t SerialPort::Read(uint8_t* out, size_t room) {
  // While the watch listens it wakes at the first byte and at a hang-up, and its drain
  // has moved into the buffer whatever the device took in: the read asks the device
  // nothing, and a silent line costs the 5 ms tick no system call. Otherwise the read
  // drains; while the watch rests it sees a hang-up itself (a hung-up tty reads 0 or
  // EIO), and a port with no watch asks poll for one.
  if (!listening_) DrainDevice(/*checkHangUp=*/!watched_);
  // Read on its rhythm, the port needs no watch while input comes, until the reads fall
  // behind. A silent line wakes no poll: its watch stays, and the tick costs no rest.
  if (count_ > 0) RestWatch();
  size_t n = out == nullptr ? 0 : std::min(room, count_);
  if (n == 0) return 0;
  size_t first = std::min(n, cap_ - start_);
  std::memcpy(out, ring_.get() + start_, first);
  if (n > first) std::memcpy(out + first, ring_.get(), n - first);
  start_ = (start_ + n) % cap_;
  count_ -= n;
  if (count_ == 0) start_ = 0;
  return n;
}

size_t SerialPort::Discard() {
  Drain();
  size_t dropped = count_;
  start_ = count_ = 0;
  if (fd_ >= 0) {
    int queued = 0;
    if (::ioctl(fd_, FIONREAD, &queued) == 0 && queued > 0) dropped += static_cast<size_t>(queued);
    ::tcflush(fd_, TCIFLUSH);
  }
  return dropped;
}

size_t SerialPort::Write(const uint8_t* data, size_t count) {
  return WriteUntil(data, count, /*wait=*/true);
}

size_t SerialPort::WriteWithoutWaiting(const uint8_t* data, size_t count) {
  return WriteUntil(data, count, /*wait=*/false);
}

size_t SerialPort::WriteUntil(const uint8_t* data, size_t count, bool wait) {
  if (fd_ < 0 || data == nullptr || count == 0) return 0;
  const Steady::time_point deadline =
      wait ? Steady::now() + WriteAllowance(format_, count) : Steady::time_point{};
  size_t written = 0;
  while (written < count && fd_ >= 0) {
    ssize_t n = ::write(fd_, data + written, count - written);
    if (n > 0) {
      written += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) break;
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      Vanish(ErrnoText(errno));  // EIO and the like: the device went away
      break;
    }
    if (!wait) break;
    auto left = deadline - Steady::now();
    if (left <= Steady::duration::zero()) break;  // the rest is dropped
    auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    struct pollfd p {
      fd_, POLLOUT, 0
    };
    int rc = ::poll(&p, 1, static_cast<int>(std::min<int64_t>(ms, 60000)));
    if (rc < 0 && errno != EINTR) break;
    if (rc > 0 && (p.revents & POLLOUT) == 0) {
      if ((p.revents & POLLHUP) != 0) Vanish(kHungUp);
      break;
    }
  }
  // A device that went away is reported as such; only a full one drops bytes.
  if (fd_ >= 0) droppedWrites_ += count - written;
  return written;
}

}  // namespace platform
