// What the logger port delivers in the benchmarks: a fixed cycle of packets of every
// length the host sees most (status, reply, setup, data of 0..4096 bytes), noise between
// them and packets whose checksum is wrong, fed to the receive step piece by piece.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bench {

using Bytes = std::vector<uint8_t>;

// One cycle of the mixed stream; the same bytes on every call.
Bytes MixedCycle();
// `count` noise bytes: never a type byte (01..08), so never the start of a packet.
Bytes Noise(size_t count, uint32_t seed);
// The packet with its last checksum byte changed.
Bytes Spoiled(Bytes packet);

// Hands out a cycle's bytes again and again, in pieces of any size.
class CycleFeed {
 public:
  explicit CycleFeed(Bytes cycle) : cycle_(std::move(cycle)) {}
  // Copies the next `count` bytes of the endless stream to `out`.
  void CopyTo(uint8_t* out, size_t count);
  const Bytes& Cycle() const { return cycle_; }

 private:
  Bytes cycle_;
  size_t at_ = 0;
};

}  // namespace bench
