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
  c.Port = kvlink::GetU16BE(p + kPort);
  c.Test.baud = kvlink::GetI32BE(p + kTestBaud);
  c.Host.baud = kvlink::GetI32BE(p + kHostBaud);
  c.Test.parity = kvlink::GetI16BE(p + kTestParity);
  c.Host.parity = kvlink::GetI16BE(p + kHostParity);
  c.Test.dataBits = kvlink::GetI16BE(p + kTestDataBits);
  c.Host.dataBits = kvlink::GetI16BE(p + kHostDataBits);
  return c;
}

void EncodeTestPortCommand(const TestPortCommand& c, std::span<uint8_t, kLength> bytes) {
  std::fill(bytes.begin(), bytes.end(), uint8_t{0});
  uint8_t* p = bytes.data();
  p[0] = p[1] = kvlink::kTestPortCommand;
  kvlink::PutU16BE(p + kPort, c.Port);
  kvlink::PutU32BE(p + kTestBaud, static_cast<uint32_t>(c.Test.baud));
  kvlink::PutU32BE(p + kHostBaud, static_cast<uint32_t>(c.Host.baud));
  kvlink::PutU16BE(p + kTestParity, static_cast<uint16_t>(c.Test.parity));
  kvlink::PutU16BE(p + kHostParity, static_cast<uint16_t>(c.Host.parity));
  kvlink::PutU16BE(p + kTestDataBits, static_cast<uint16_t>(c.Test.dataBits));
  kvlink::PutU16BE(p + kHostDataBits, static_cast<uint16_t>(c.Host.dataBits));
  // Summed over the fields already in their wire order.
  kvlink::PutU16LE(p + kChecksum, kvlink::Checksum16(p, kChecksum));
}

}  // namespace config
