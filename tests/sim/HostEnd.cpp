/*
 * Opens the host's side of the pty for the simulator's tests and decodes what the simulator sends
 * back. HostEnd opens and locks the port, sets raw mode and a speed, and passes reads and writes
 * to the testsupport helpers. HostSends writes as the host, then polls the simulator's descriptor
 * and calls its Service until its received count has grown by the number of bytes written, or five
 * seconds have passed. FindPackets, SumOf, Le32 and Le16 check and unpack the packets in a
 * captured stream without calling the encoder.
 */
#include "sim/HostEnd.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "sim/SimLogger.h"
#include "support/FdIo.h"
#include "support/Pty.h"

namespace simtest {

namespace {

speed_t SpeedOf(int baud) {
  // A result of 0 is treated as a baud rate with no termios constant.
  speed_t speed = testsupport::BaudToSpeed(baud);
  if (speed == 0)
    throw std::runtime_error("HostEnd: no speed constant for " + std::to_string(baud));
  return speed;
}

}  // namespace

bool HostSends(sim::SimLogger& sim, HostEnd& host, const std::vector<uint8_t>& bytes) {
  const size_t before = sim.Received().size();
  host.Write(bytes);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (sim.Received().size() < before + bytes.size() && std::chrono::steady_clock::now() < end) {
    struct pollfd p {
      sim.PollFd(), POLLIN, 0
    };
    ::poll(&p, 1, 10);
    sim.Service();
  }
  // More bytes received than were sent also gives false.
  return sim.Received().size() == before + bytes.size();
}

HostEnd::HostEnd(const std::string& path, int baud) {
  fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) throw std::runtime_error("HostEnd: cannot open " + path);
  // With LOCK_NB the call fails at once when another descriptor holds the lock. The descriptor is
  // closed first because the destructor does not run when a constructor throws.
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd_);
    throw std::runtime_error("HostEnd: " + path + " is locked");
  }
  SetBaud(baud);
}

HostEnd::~HostEnd() {
  if (fd_ >= 0) ::close(fd_);
}

void HostEnd::SetBaud(int baud) {
  struct termios t;
  if (::tcgetattr(fd_, &t) != 0) throw std::runtime_error("HostEnd: tcgetattr failed");
  ::cfmakeraw(&t);
  // With VMIN 1 and VTIME 0, a blocking read would return as soon as one byte has arrived.
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  ::cfsetispeed(&t, SpeedOf(baud));
  ::cfsetospeed(&t, SpeedOf(baud));
  if (::tcsetattr(fd_, TCSANOW, &t) != 0) throw std::runtime_error("HostEnd: tcsetattr failed");
}

void HostEnd::Write(const std::vector<uint8_t>& bytes) {
  testsupport::WriteAll(fd_, bytes.data(), bytes.size(), "HostEnd");
}

std::vector<uint8_t> HostEnd::ReadAvailable() {
  return testsupport::ReadAvailable(fd_);
}

std::vector<uint8_t> HostEnd::ReadFor(size_t count, int timeoutMs) {
  return testsupport::ReadFor(fd_, count, timeoutMs);
}

uint16_t SumOf(const uint8_t* bytes, size_t count) {
  unsigned sum = 0;
  for (size_t i = 0; i < count; ++i) sum += bytes[i];
  // Only the low 16 bits are kept: bytes summing to 0x10005 give 0x0005.
  return static_cast<uint16_t>(sum & 0xFFFFu);
}

std::vector<FoundPacket> FindPackets(const std::vector<uint8_t>& stream, uint8_t type,
                                     size_t length, bool anyChecksum) {
  std::vector<FoundPacket> found;
  size_t i = 0;
  // A run is only considered when it fits wholly in the stream.
  while (i + length <= stream.size()) {
    const uint8_t* p = stream.data() + i;
    const bool head = p[0] == type && p[1] == type;
    // The checksum is little-endian in the run's last two bytes.
    const uint16_t carried = static_cast<uint16_t>(p[length - 2] | (p[length - 1] << 8));
    if (head && (anyChecksum || carried == SumOf(p, length - 2))) {
      found.push_back({i, std::vector<uint8_t>(p, p + length)});
      // After a match the whole packet is skipped, so found packets never overlap; otherwise the
      // scan moves on by one byte.
      i += length;
    } else {
      ++i;
    }
  }
  return found;
}

int32_t Le32(const std::vector<uint8_t>& b, size_t o) {
  // at() throws std::out_of_range when the four bytes run past the end.
  return static_cast<int32_t>(static_cast<uint32_t>(b.at(o)) | (uint32_t{b.at(o + 1)} << 8) |
                              (uint32_t{b.at(o + 2)} << 16) | (uint32_t{b.at(o + 3)} << 24));
}

int16_t Le16(const std::vector<uint8_t>& b, size_t o) {
  // The result is signed: FF FF gives -1.
  return static_cast<int16_t>(b.at(o) | (b.at(o + 1) << 8));
}

}  // namespace simtest
