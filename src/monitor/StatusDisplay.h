// The logger's status record as the operator sees it, and what other parts of the
// program keep of it.
//
// StatusPacket, 132 bytes, little-endian, offsets from the first marker byte:
//    0  2  marker 03 03             46  2  power bits (i16)
//    4  2  LoggerState (i16)        48  2  battery now, mV (i16)
//    6  2  run number (i16)         50  2  battery at run start, mV
//    8  4  logger clock, local s    52  2  battery at run end, mV
//   12  4  seconds left (u32)       54  2  run/stop switch (i16)
//   18  2  meter type (i16)         56 16  analog inputs [0..7], mV
//   20  2  logger ID (i16)          72 44  file sizes [0..10] (i32)
//   22  2  serial port mask        116  4  free memory, bytes (i32)
//   24  2  analog mask             120  4  total memory, bytes (i32)
//   26  2  pump mask               124  4  firmware version word (u32)
//   28 18  port rates [0..8]       130  2  Checksum16
#pragma once

#include <cstdint>
#include <string>

namespace monitor {

namespace status {
constexpr int kState = 4;
constexpr int kRunNumber = 6;
constexpr int kLoggerClock = 8;
constexpr int kTimeLeft = 12;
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
}  // namespace status

extern int16_t CurrentLoggerState;
extern int16_t LoggerMeterType;
extern std::string LoggerShortName;
extern int16_t FirmwareWarned;
extern int16_t ShownRunStopState;
extern int32_t BadFlashCount;
extern int32_t ShownBadFlashCount;

// The count of bad flash operations from the logger's reply packet.
void SetBadFlashCount(int32_t count);

// "Sampling", ..., or "Invalid Status %02x".
std::string LoggerStateText(int16_t state);

void ResetStatusDisplay();

}  // namespace monitor
