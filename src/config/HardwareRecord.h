// The logger's hardware configuration record (type 7): which device it is, its serial
// number, switch and LED, and which relay powers each of its 19 ports.
//
// HardwarePacket, 58 bytes, little-endian:
//    0  2  marker 07 07
//    2  2  serial number (i16)
//    4  2  meter type (i16)
//    6  2  status LED kind (i16)
//    8  2  run/stop switch kind (i16)
//   10  4  reserved: carried, never written from the page
//   14 42  relay entries [0..20] (i16): 0 and 9 unused, 1..8 ports 1..8,
//          10..16 ports 9..15, 17..20 ports 16..19
//   56  2  Checksum16 of bytes 0..55
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace config {

namespace hardware {
constexpr int kLength = 58;
constexpr int kSerialNumber = 2;
constexpr int kMeterType = 4;
constexpr int kStatusLed = 6;
constexpr int kRunStopSwitch = 8;
constexpr int kReserved = 10;
constexpr int kReservedLength = 4;
constexpr int kRelays = 14;
constexpr int kRelayCount = 21;
constexpr int kChecksum = 56;
// Where each port's relay lies in the relay entries.
constexpr int kFirstSerialRelay = 1;   // ports 1..8
constexpr int kFirstAnalogRelay = 10;  // ports 9..15
constexpr int kFirstPumpRelay = 17;    // ports 16..19
}  // namespace hardware

struct HardwareRecord {
  int16_t serialNumber = 0;
  int16_t meterType = 0;
  int16_t statusLed = 0;
  int16_t runStopSwitch = 0;
  std::array<uint8_t, hardware::kReservedLength> reserved{};
  std::array<int16_t, hardware::kRelayCount> relays{};
};

// Nothing when the length is not 58; marker and checksum are not looked at.
std::optional<HardwareRecord> DecodeHardwareRecord(std::span<const uint8_t> bytes);
// The whole record: marker, fields, checksum.
void EncodeHardwareRecord(const HardwareRecord& record,
                          std::span<uint8_t, hardware::kLength> bytes);

}  // namespace config
