/*
 * Encodes and decodes the fixed-length port test command: a port number and the serial formats of
 * the tested port and of the host port. Every field is big-endian except the little-endian
 * checksum at the end. Decoding checks only the length and reads neither the two marker bytes nor
 * the checksum.
 */
#include "config/TestPortRecord.h"

#include <algorithm>

#include "link/ByteOrder.h"
#include "link/Packets.h"

namespace config {

using namespace testport;

std::optional<TestPortCommand> DecodeTestPortCommand(std::span<const uint8_t> bytes) {
  if (bytes.size() != static_cast<size_t>(kLength)) return std::nullopt;
  const uint8_t* p = bytes.data();
  TestPortCommand c;
  c.port = kvlink::GetU16BE(p + kPort);
  c.test.baud = kvlink::GetI32BE(p + kTestBaud);
  c.host.baud = kvlink::GetI32BE(p + kHostBaud);
  c.test.parity = kvlink::GetI16BE(p + kTestParity);
  c.host.parity = kvlink::GetI16BE(p + kHostParity);
  c.test.dataBits = kvlink::GetI16BE(p + kTestDataBits);
  c.host.dataBits = kvlink::GetI16BE(p + kHostDataBits);
  return c;
}

void EncodeTestPortCommand(const TestPortCommand& c, std::span<uint8_t, kLength> bytes) {
  // Zeroing first gives every byte between fields a known value, so the checksum depends only on
  // the command.
  std::fill(bytes.begin(), bytes.end(), uint8_t{0});
  uint8_t* p = bytes.data();
  p[0] = p[1] = kvlink::kTestPortCommand;
  kvlink::PutU16BE(p + kPort, c.port);
  // Signed values are stored as their unsigned bit patterns; decoding reads them back as signed.
  kvlink::PutU32BE(p + kTestBaud, static_cast<uint32_t>(c.test.baud));
  kvlink::PutU32BE(p + kHostBaud, static_cast<uint32_t>(c.host.baud));
  kvlink::PutU16BE(p + kTestParity, static_cast<uint16_t>(c.test.parity));
  kvlink::PutU16BE(p + kHostParity, static_cast<uint16_t>(c.host.parity));
  kvlink::PutU16BE(p + kTestDataBits, static_cast<uint16_t>(c.test.dataBits));
  kvlink::PutU16BE(p + kHostDataBits, static_cast<uint16_t>(c.host.dataBits));
  // Summed over the fields already in their wire order.
  kvlink::PutU16LE(p + kChecksum, kvlink::Checksum16(p, kChecksum));
}

}  // namespace config
