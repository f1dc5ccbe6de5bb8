// The command that has the logger test one of its ports (type 10): which port, the
// line settings the tested port runs at, and those of the logger's host port while
// the test runs.
//
// TestPortCommand, 24 bytes; fields big-endian, the checksum alone little-endian:
//    0  2  marker 0A 0A
//    2  2  port: 1..8 the serial ports, 9 the analog ports
//    4  4  tested port's baud
//    8  4  host port's baud
//   12  2  tested port's parity (0 none, 2 even)
//   14  2  host port's parity
//   16  2  tested port's data bits (8 or 7)
//   18  2  host port's data bits
//   20  2  reserved, 0
//   22  2  Checksum16 of bytes 0..21 as they go out, little-endian
// The parity words come before the data-bit words, unlike the setup record's arrays.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "config/SetupCodes.h"

namespace config {

namespace testport {
constexpr int kLength = 24;
constexpr int kPort = 2;
constexpr int kTestBaud = 4;
constexpr int kHostBaud = 8;
constexpr int kTestParity = 12;
constexpr int kHostParity = 14;
constexpr int kTestDataBits = 16;
constexpr int kHostDataBits = 18;
constexpr int kReserved = 20;
constexpr int kChecksum = 22;
constexpr uint16_t kAnalogPorts = 9;
}  // namespace testport

struct TestPortCommand {
  uint16_t port = 1;
  LineSettings test;
  LineSettings host;
};

// Nothing when the length is not 24; marker and checksum are not looked at.
std::optional<TestPortCommand> DecodeTestPortCommand(std::span<const uint8_t> bytes);
// The whole command: marker, fields, reserved word, checksum.
void EncodeTestPortCommand(const TestPortCommand& command,
                           std::span<uint8_t, testport::kLength> bytes);

}  // namespace config
