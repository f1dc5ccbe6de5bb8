/*
 * Frames logger packets by hand: each builder fills a zeroed buffer of the whole packet length,
 * then Seal writes the checksum into the last two bytes.
 */
#include "support/Packets.h"

namespace testsupport {

// Sums every byte but the last two into a wrapping 16-bit sum and stores it low byte first, so
// FixedPacket(3, 6) ends 06 00.
void Seal(Bytes& p) {
  uint16_t sum = 0;
  for (size_t i = 0; i + 2 < p.size(); ++i) sum = static_cast<uint16_t>(sum + p[i]);
  p[p.size() - 2] = static_cast<uint8_t>(sum & 0xFF);
  p[p.size() - 1] = static_cast<uint8_t>(sum >> 8);
}

Bytes FixedPacket(int type, int length) {
  Bytes p(static_cast<size_t>(length), 0);
  p[0] = p[1] = static_cast<uint8_t>(type);
  Seal(p);
  return p;
}

Bytes DataPacket(uint16_t n, uint8_t fill) {
  // The length is 30 header bytes, n data bytes, four '#' and two checksum bytes, so n = 2 gives
  // 38.
  Bytes p(36u + n, 0);
  p[0] = p[1] = 8;
  p[6] = static_cast<uint8_t>(n >> 8);
  p[7] = static_cast<uint8_t>(n & 0xFF);
  for (size_t i = 0; i < n; ++i) p[30 + i] = fill;
  for (size_t i = 0; i < 4; ++i) p[30 + n + i] = '#';
  Seal(p);
  return p;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& b : parts) out.insert(out.end(), b.begin(), b.end());
  return out;
}

}  // namespace testsupport
