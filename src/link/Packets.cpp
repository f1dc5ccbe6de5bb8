/*
 * Gives the fixed length of each packet type, and computes, checks and writes the 16-bit additive
 * checksum kept little-endian in a packet's last two bytes.
 */
#include "link/Packets.h"

#include "link/ByteOrder.h"

namespace kvlink {

int FixedPacketLength(int type) {
  switch (type) {
    case kSetupPacket:
      return kSetupPacketLength;
    case kReplyPacket:
      return kReplyPacketLength;
    case kStatusPacket:
      return kStatusPacketLength;
    case kUploadBlock:
      return kUploadBlockLength;
    case kDirectoryEntry:
      return kDirectoryEntryLength;
    case kCalibrationPacket:
      return kCalibrationPacketLength;
    case kHardwarePacket:
      return kHardwarePacketLength;
    // Unknown types return 0.
    default:
      return 0;
  }
}

uint16_t Checksum16(const uint8_t* bytes, size_t count) {
  uint16_t sum = 0;
  // The sum wraps modulo 65536: bytes FF FF 02 give 0x01FF + 0x02 = 0x0200 with no carry kept.
  for (size_t i = 0; i < count; ++i) sum = static_cast<uint16_t>(sum + bytes[i]);
  return sum;
}

bool PacketChecksumOk(const uint8_t* bytes, size_t total) {
  // A buffer of fewer than two bytes has no room for a checksum, so it fails.
  if (total < 2) return false;
  return Checksum16(bytes, total - 2) == GetU16LE(bytes + total - 2);
}

void SealPacket(uint8_t* bytes, size_t total) {
  // Too short to hold a checksum: the buffer is left unchanged.
  if (total < 2) return;
  PutU16LE(bytes + total - 2, Checksum16(bytes, total - 2));
}

}  // namespace kvlink
