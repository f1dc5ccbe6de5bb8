// Framing of the link: every packet starts with its type byte twice and ends with
// the Checksum16 of all preceding bytes, little-endian.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kvlink {

enum PacketType : int {
  kSetupPacket = 1,
  kReplyPacket = 2,
  kStatusPacket = 3,
  kUploadBlock = 4,
  kDirectoryEntry = 5,
  kCalibrationPacket = 6,
  kHardwarePacket = 7,
  kDataPacket = 8,
  kTestPortCommand = 10,
};

constexpr int kSetupPacketLength = 192;
constexpr int kReplyPacketLength = 12;
constexpr int kStatusPacketLength = 132;
constexpr int kUploadBlockLength = 1036;
constexpr int kDirectoryEntryLength = 64;
constexpr int kCalibrationPacketLength = 44;
constexpr int kHardwarePacketLength = 58;
constexpr int kCommandPacketLength = 12;
constexpr int kTestPortCommandLength = 24;

// A data packet: 08 08, an archive record of n + 32 bytes, the checksum; n is the
// big-endian 16-bit value at offset 6, at most 4096.
constexpr int kDataPacketOverhead = 36;
constexpr int kMaxDataLength = 4096;
constexpr int kDataLengthOffset = 6;
constexpr int kShortestPacket = 12;

// The total length of a fixed-length type, 0 for others.
int FixedPacketLength(int type);

// The 16-bit wrap-around sum of the bytes, each unsigned.
uint16_t Checksum16(const uint8_t* bytes, size_t count);
// True when the Checksum16 of the first total - 2 bytes equals the last two, LE.
bool PacketChecksumOk(const uint8_t* bytes, size_t total);
// Writes the checksum of the first total - 2 bytes into the last two.
void SealPacket(uint8_t* bytes, size_t total);

}  // namespace kvlink
