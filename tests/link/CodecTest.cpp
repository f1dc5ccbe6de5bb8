/*
 * Checks the link codecs against fixed numbers: command packets byte for byte, the 16-bit checksum
 * and its seal, byte swaps and big- and little-endian access, and the texts, line settings and
 * combo items built from port format codes. Each expectation is a literal, so a change to packet
 * layout, checksum width or a table entry shows up as a mismatch with a concrete value.
 */
#include <gtest/gtest.h>

#include <vector>

#include "link/ByteOrder.h"
#include "link/Commands.h"
#include "link/Packets.h"
#include "link/SerialFormats.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Copies the packet into a vector so EXPECT_EQ can compare it with a byte list and print both on
// failure.
Bytes Of(const kvlink::CommandPacket& p) {
  return Bytes(p.begin(), p.end());
}

// The last two bytes of each packet are its checksum, low byte first; for the first packet
// 2+2+0xAC+0xAC = 0x15C, which is stored as 0x5C, 0x01.
TEST(CommandPacket, WorkedExamplesOnTheWire) {
  EXPECT_EQ(Of(kvlink::BuildCommandPacket(kvlink::CmdGetSetup, 0, 0)),
            (Bytes{0x02, 0x02, 0xAC, 0xAC, 0, 0, 0, 0, 0, 0, 0x5C, 0x01}));
  EXPECT_EQ(Of(kvlink::BuildCommandPacket(kvlink::CmdSetLoggerId, 3, 0)),
            (Bytes{0x02, 0x02, 0xA6, 0xA6, 0, 0, 0, 0, 0x03, 0x00, 0x53, 0x01}));
  EXPECT_EQ(Of(kvlink::BuildCommandPacket(kvlink::CmdAckBlock, 7, 1)),
            (Bytes{0x02, 0x02, 0xA9, 0xA9, 0x01, 0, 0, 0, 0x07, 0x00, 0x5E, 0x01}));
}

// The second argument lands as a 32-bit little-endian value at offset 4 and the first as a 16-bit
// one at offset 8, so -1 and -2 must read back through the signed getters unchanged.
TEST(CommandPacket, NegativeArgumentsAreTwosComplementLittleEndian) {
  auto p = kvlink::BuildCommandPacket(kvlink::CmdSetClock, -2, -1);
  EXPECT_EQ(kvlink::GetI32LE(&p[4]), -1);
  EXPECT_EQ(kvlink::GetI16LE(&p[8]), -2);
  EXPECT_TRUE(kvlink::PacketChecksumOk(p.data(), p.size()));
}

// 1034 bytes of 0xFF add up to 0x405F6, and only the low 16 bits, 0x05F6, are kept.
TEST(Checksum16, WrapsAtSixteenBits) {
  Bytes ff(1034, 0xFF);
  EXPECT_EQ(kvlink::Checksum16(ff.data(), ff.size()), 0x05F6);
  Bytes packet(1036, 0xFF);
  // The seal sums the first 1034 bytes and writes the result into the last two, low byte first.
  kvlink::SealPacket(packet.data(), packet.size());
  EXPECT_EQ(packet[1034], 0xF6);
  EXPECT_EQ(packet[1035], 0x05);
  EXPECT_TRUE(kvlink::PacketChecksumOk(packet.data(), packet.size()));
  // Flipping a single bit in the covered body must make the check fail.
  packet[5] ^= 1;
  EXPECT_FALSE(kvlink::PacketChecksumOk(packet.data(), packet.size()));
}

TEST(ByteOrder, SwapsInBothDirections) {
  EXPECT_EQ(kvlink::SwapBytes16(0x1234), 0x3412);
  EXPECT_EQ(kvlink::SwapBytes32(0x12345678u), 0x78563412u);
  uint8_t v[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // The count is in 32-bit words, so 2 covers all eight bytes; the 16-bit pass below then works on
  // the already swapped bytes.
  kvlink::SwapArray32(2, v);
  EXPECT_EQ(Bytes(v, v + 8), (Bytes{4, 3, 2, 1, 8, 7, 6, 5}));
  kvlink::SwapArray16(4, v);
  EXPECT_EQ(Bytes(v, v + 8), (Bytes{3, 4, 1, 2, 7, 8, 5, 6}));
  uint8_t be[4];
  kvlink::PutU32BE(be, 0x01020304u);
  EXPECT_EQ(kvlink::GetU32BE(be), 0x01020304u);
  EXPECT_EQ(kvlink::GetU32LE(be), 0x04030201u);
}

TEST(SerialFormats, StatusTextsAndLineSettings) {
  EXPECT_EQ(kvlink::FormatPortStatus(0, 0), "No Port is OFF");
  EXPECT_EQ(kvlink::FormatPortStatus(3, 5), "COM3 @ 4800,7,E,1");
  EXPECT_EQ(kvlink::FormatPortStatus(12, 11), "COM12 @ 115200 Baud");
  // Code 12 and negative codes fall outside the table and get the Unknown text, while code 0 has
  // its own OFF text.
  EXPECT_EQ(kvlink::FormatPortStatus(1, 12), "COM1 @ Unknown Baud");
  EXPECT_EQ(kvlink::FormatPortStatus(1, -1), "COM1 @ Unknown Baud");

  struct Row {
    int code, baud, bits;
    platform::Parity parity;
  };
  // Codes 0, 12 and 99 are outside the table and must all fall back to 9600 baud, 8 data bits, no
  // parity.
  const Row rows[] = {
      {1, 600, 8, platform::Parity::None},   {5, 4800, 7, platform::Parity::Even},
      {7, 9600, 7, platform::Parity::Even},  {11, 115200, 8, platform::Parity::None},
      {12, 9600, 8, platform::Parity::None}, {0, 9600, 8, platform::Parity::None},
      {99, 9600, 8, platform::Parity::None}};
  for (const Row& r : rows) {
    auto f = kvlink::LineFormatForCode(r.code);
    EXPECT_EQ(f.baud, r.baud) << r.code;
    EXPECT_EQ(f.dataBits, r.bits) << r.code;
    EXPECT_EQ(f.parity, r.parity) << r.code;
    EXPECT_EQ(f.stopBits, 1);
  }
  // The logger list has a space after the baud ("9600, 7,E,1") and the pump list does not; the
  // pump list has one more item, "ON", at index 12.
  auto logger = kvlink::FormatComboItems(true);
  ASSERT_EQ(logger.size(), 12u);
  EXPECT_EQ(logger[7], "9600, 7,E,1");
  auto pumps = kvlink::FormatComboItems(false, true);
  ASSERT_EQ(pumps.size(), 13u);
  EXPECT_EQ(pumps[7], "9600,7,E,1");
  EXPECT_EQ(pumps[12], "ON");
}

}  // namespace
