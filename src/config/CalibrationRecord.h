// The logger's analog calibration record (type 6): one offset and one scale for the
// battery channel and each of the seven analog inputs.
//
// CalibrationPacket, 44 bytes, little-endian:
//    0  2  marker 06 06
//    2  2  constant (i16), 15 as the host builds it
//    4  4  constant (i32), 1 as the host builds it
//    8 16  offsets [0..7] (i16), counts at 0 volts; 0 is the battery
//   24 16  scales [0..7] (i16), counts per volt
//   40  2  reserved, 0
//   42  2  Checksum16 of bytes 0..41
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace config {

namespace calibration {
constexpr int kLength = 44;
constexpr int kChannels = 8;
constexpr int kConstant16 = 2;
constexpr int kConstant32 = 4;
constexpr int kOffsets = 8;
constexpr int kScales = 24;
constexpr int kReserved = 40;
constexpr int kChecksum = 42;
// What the host writes in the constants.
constexpr int16_t kHostConstant16 = 15;
constexpr int32_t kHostConstant32 = 1;
}  // namespace calibration

struct CalibrationRecord {
  int16_t constant16 = calibration::kHostConstant16;
  int32_t constant32 = calibration::kHostConstant32;
  std::array<int16_t, calibration::kChannels> offsets{};
  std::array<int16_t, calibration::kChannels> scales{};
  int16_t reserved = 0;
};

// Nothing when the length is not 44; marker and checksum are not looked at.
std::optional<CalibrationRecord> DecodeCalibrationRecord(std::span<const uint8_t> bytes);
// The whole record: marker, fields, checksum.
void EncodeCalibrationRecord(const CalibrationRecord& record,
                             std::span<uint8_t, calibration::kLength> bytes);

}  // namespace config
