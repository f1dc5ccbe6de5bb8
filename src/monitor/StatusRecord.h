// The logger's status record: its fields, and the decode from the 132 bytes the
// logger sends. No toolkit and no forms here: the display decodes, then shows.
//
// StatusPacket, 132 bytes, little-endian, offsets from the first marker byte:
//    0  2  marker 03 03             46  2  power bits (i16)
//    2  2  (not interpreted)        48  2  battery now, mV (i16)
//    4  2  LoggerState (i16)        50  2  battery at run start, mV
//    6  2  run number (i16)         52  2  battery at run end, mV
//    8  4  logger clock, local s    54  2  run/stop switch (i16)
//   12  4  seconds left (u32)       56 16  analog inputs [0..7], mV
//   16  2  (not interpreted)        72 44  file sizes [0..10] (i32)
//   18  2  meter type (i16)        116  4  free memory, bytes (i32)
//   20  2  logger ID (i16)         120  4  total memory, bytes (i32)
//   22  2  serial port mask        124  4  firmware version word (u32)
//   24  2  analog mask             128  2  (not interpreted)
//   26  2  pump mask               130  2  Checksum16
//   28 18  port rates [0..8]
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace monitor {

namespace status {
constexpr int kWord2 = 2;
constexpr int kState = 4;
constexpr int kRunNumber = 6;
constexpr int kLoggerClock = 8;
constexpr int kTimeLeft = 12;
constexpr int kWord16 = 16;
constexpr int kMeterType = 18;
constexpr int kLoggerId = 20;
constexpr int kSerialMask = 22;
constexpr int kAnalogMask = 24;
constexpr int kPumpMask = 26;
constexpr int kPortRates = 28;
constexpr int kPowerBits = 46;
constexpr int kVoltageNow = 48;
constexpr int kVoltageStart = 50;
constexpr int kVoltageEnd = 52;
constexpr int kRunStopSwitch = 54;
constexpr int kAnalogInputs = 56;
constexpr int kFileSizes = 72;
constexpr int kFreeMemory = 116;
constexpr int kTotalMemory = 120;
constexpr int kFirmwareWord = 124;
constexpr int kWord128 = 128;
constexpr size_t kRecordLength = 132;
}  // namespace status

struct StatusRecord {
  uint16_t word2 = 0;  // the words at 2, 16 and 128 are the logger's own
  int16_t loggerState = 0;
  int16_t runNumber = 0;    // below 0: no run
  int32_t loggerClock = 0;  // local wall-clock seconds since 1970
  uint32_t timeLeft = 0;    // seconds left in the current phase
  uint16_t word16 = 0;
  int16_t meterType = 0;
  int16_t loggerId = 0;
  uint16_t serialPortMask = 0;  // bit j: logger port j + 1; bit 9: remote host
  uint16_t analogMask = 0;      // bits 0..6: A1..A7
  uint16_t pumpMask = 0;        // bits 0..3: pumps 1..4
  std::array<int16_t, 9> portRate{};
  int16_t powerBits = 0;
  int16_t voltageNow = 0;  // millivolts
  int16_t voltageRunStart = 0;
  int16_t voltageRunEnd = 0;
  int16_t runStopSwitchState = 0;
  std::array<int16_t, 8> analogInputs{};  // millivolts
  std::array<int32_t, 11> fileSizes{};    // bytes
  int32_t freeMemory = 0;
  int32_t totalMemory = 0;
  uint32_t firmwareVersionWord = 0;
  uint16_t word128 = 0;
};

// The record from exactly 132 bytes (marker and checksum are the receive step's to
// check); nothing for any other length.
std::optional<StatusRecord> DecodeStatusRecord(std::span<const uint8_t> bytes);

}  // namespace monitor
