// The host's end of the pty in the simulator's tests: opened as the host program opens
// a port (non-blocking, no controlling tty, exclusive flock, raw, a set speed).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sim {
class SimLogger;
}

namespace simtest {

class HostEnd {
 public:
  HostEnd(const std::string& path, int baud);  // throws std::runtime_error
  ~HostEnd();
  HostEnd(const HostEnd&) = delete;
  HostEnd& operator=(const HostEnd&) = delete;

  void SetBaud(int baud);
  void Write(const std::vector<uint8_t>& bytes);
  // What has arrived, without waiting.
  std::vector<uint8_t> ReadAvailable();
  // Waits (in real time) until `count` bytes came or `timeoutMs` passed.
  std::vector<uint8_t> ReadFor(size_t count, int timeoutMs);
  int Fd() const { return fd_; }

 private:
  int fd_ = -1;
};

// Writes as the host and services the simulator (its clock standing still) until it
// has read every byte; false when it has not within five seconds.
bool HostSends(sim::SimLogger& sim, HostEnd& host, const std::vector<uint8_t>& bytes);

// A packet found in a byte stream: where it starts and its bytes.
struct FoundPacket {
  size_t offset = 0;
  std::vector<uint8_t> bytes;
};

// Every run of `length` bytes that starts with `type` twice and whose last two bytes
// are the little-endian byte sum of the others, scanning on after each one found.
// With `anyChecksum` the checksum is not looked at (a packet is taken at every head).
std::vector<FoundPacket> FindPackets(const std::vector<uint8_t>& stream, uint8_t type,
                                     size_t length, bool anyChecksum = false);

// Byte sum in 16 bits, written here again so that the tests do not lean on the encoder.
uint16_t SumOf(const uint8_t* bytes, size_t count);

int32_t Le32(const std::vector<uint8_t>& bytes, size_t offset);
int16_t Le16(const std::vector<uint8_t>& bytes, size_t offset);

}  // namespace simtest
