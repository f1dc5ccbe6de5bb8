// The simulated logger's factory side: its hardware configuration (type 7, 58 bytes)
// and analog calibration (type 6, 44 bytes), written and read by its own code. It
// answers the get-hardware and get-calibration commands with them, takes a record of
// either type the host sends (good checksum) as its own, byte for byte, records the
// host's test-port commands (type 10, 24 bytes) and brings back its first hardware,
// calibration and logger ID on load-factory-defaults.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace sim {

class SimLogger;

inline constexpr uint8_t kCmdGetHardware = 0xA8;
inline constexpr uint8_t kCmdGetCalibration = 0xAD;
inline constexpr uint8_t kCmdLoadFactoryDefaults = 0xA4;

inline constexpr uint8_t kTypeCalibration = 6;
inline constexpr uint8_t kTypeHardware = 7;
inline constexpr uint8_t kTypeTestPort = 10;
inline constexpr size_t kCalibrationPacketLength = 44;
inline constexpr size_t kHardwarePacketLength = 58;
inline constexpr size_t kTestPortPacketLength = 24;

// Little-endian: serial 2, meter 4, LED 6, switch 8, reserved 10..13, 21 relays from 14.
struct HardwareFields {
  // Serial number 1, an HX-3 as its status says, every port on a relay.
  HardwareFields();
  int16_t serialNumber = 0;
  int16_t meterType = 0;
  int16_t statusLed = 0;
  int16_t runStopSwitch = 0;
  std::array<uint8_t, 4> reserved{};
  std::array<int16_t, 21> relays{};
};

// Little-endian: 2 i16, 4 i32, offsets from 8, scales from 24, reserved 40.
struct CalibrationFields {
  // Values unlike the host's design values, so that a get shows a change.
  CalibrationFields();
  int16_t word2 = 0;
  int32_t word4 = 0;
  std::array<int16_t, 8> offsets{};
  std::array<int16_t, 8> scales{};
  int16_t reserved = 0;
};

std::vector<uint8_t> EncodeHardware(const HardwareFields& fields);
HardwareFields DecodeHardware(std::span<const uint8_t> packet);
std::vector<uint8_t> EncodeCalibration(const CalibrationFields& fields);
CalibrationFields DecodeCalibration(std::span<const uint8_t> packet);

// Installs the handlers on `logger`; its constructor calls it.
void InstallFactoryHandlers(SimLogger& logger);

// The records of one type the host sent, in order, whole.
std::vector<std::vector<uint8_t>> ReceivedRecords(const SimLogger& logger, uint8_t type);

}  // namespace sim
