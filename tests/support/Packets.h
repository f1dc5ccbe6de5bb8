// Logger packets for tests, framed by hand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace testsupport {

using Bytes = std::vector<uint8_t>;

// The type byte twice, zeros, and the checksum in the last two bytes.
Bytes FixedPacket(int type, int length);
// 08 08, a record with data length n (big-endian at offset 6), n data bytes,
// "####", the checksum.
Bytes DataPacket(uint16_t n, uint8_t fill = 0x41);
// Recomputes the checksum in the last two bytes.
void Seal(Bytes& packet);
Bytes Concat(std::initializer_list<Bytes> parts);

}  // namespace testsupport
