#include "LinkStream.h"

#include <algorithm>
#include <cstring>
#include <random>

#include "link/Packets.h"
#include "support/Packets.h"

namespace bench {

Bytes Noise(size_t count, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> byte(0x09, 0xFF);
  Bytes out(count);
  for (uint8_t& b : out) b = static_cast<uint8_t>(byte(rng));
  return out;
}

Bytes Spoiled(Bytes packet) {
  packet.back() ^= 0x5A;
  return packet;
}

Bytes MixedCycle() {
  using testsupport::DataPacket;
  using testsupport::FixedPacket;
  const Bytes status = FixedPacket(kvlink::kStatusPacket, kvlink::kStatusPacketLength);
  const Bytes reply = FixedPacket(kvlink::kReplyPacket, kvlink::kReplyPacketLength);
  const Bytes setup = FixedPacket(kvlink::kSetupPacket, kvlink::kSetupPacketLength);
  // Roughly a second of a sampling logger with a noisy line: status records, replies to
  // commands, data packets short and long, a few bursts of noise and spoiled packets.
  return testsupport::Concat({
      status,
      Noise(7, 1),
      reply,
      DataPacket(0),
      Noise(3, 2),
      DataPacket(64),
      setup,
      DataPacket(512),
      Spoiled(status),
      Noise(40, 3),
      DataPacket(1024),
      reply,
      Spoiled(DataPacket(300)),
      DataPacket(4096),
      Noise(1, 4),
      status,
      DataPacket(2000),
      Noise(120, 5),
      Spoiled(reply),
      DataPacket(128),
      status,
  });
}

void CycleFeed::CopyTo(uint8_t* out, size_t count) {
  while (count > 0) {
    const size_t n = std::min(count, cycle_.size() - at_);
    std::memcpy(out, cycle_.data() + at_, n);
    out += n;
    count -= n;
    at_ = (at_ + n) % cycle_.size();
  }
}

}  // namespace bench
