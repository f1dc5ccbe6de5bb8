// The code sets the setup record carries, each the item index of a combo box of the
// setup pages, with the items' texts; the two conversions between a serial format
// code and a port's line settings; the once-per-hour bits. Pure functions: no toolkit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "link/SerialFormats.h"

namespace config {

// One port's serial format as the setup record carries it. Baud 0 with 8 data bits is
// a port that is off; with 7 data bits, a powered pump port ("ON").
struct LineSettings {
  int32_t baud = 0;
  int16_t dataBits = 8;
  int16_t parity = 0;  // 0 none, 2 even
  bool operator==(const LineSettings&) const = default;
};

// The line settings of a serial format code; 9600 8N1 for a code outside 0..12.
LineSettings SetupCodeToSerialFormat(int code);
// The serial format code of a received port's baud and data bits (parity is not
// consulted); code 6 (9600) for a baud that is none of the formats'.
kvlink::SerialFormatCode BaudToSetupCode(int32_t baud, int16_t dataBits);

enum PortType : int16_t {
  kPortOff = 0,
  kPortQm2 = 1,
  kPortQm5 = 2,
  kPortAscii = 3,
  kPortBinary = 4,
  kPortOrbG2 = 5,
  kPortGps = 6,
  kPortPump = 7,
  kPortRemoteHost = 8,
  kPortSbe37 = 9,
  kPortPyxS = 10,
  kPortKvTest = 11,
  kPortWakeBinary = 12,
  kPortKvLogger = 13,  // received only: no combo item
};
// The items of ComboMeter1..ComboMeter8, codes 0..12.
std::vector<std::string> PortTypeItems();
// The type label of a received port type: "OFF" for a code outside 0..13.
std::string PortTypeLabel(int code);

enum LoggerModeCode : int16_t {
  kModeProfile = 0,
  kModeMoored = 1,
  kModeRealTime = 2,
  kModeAnalog = 3,
  kModeRunLoggerPort1 = 4,  // .. 11: run logger port 8
  kModePolledMoored = 12,
};
std::vector<std::string> LoggerModeItems();

enum LoggerOutputFormat : int16_t {
  kOutputStatus = 0,
  kOutputRealTimeDataAndStatus = 1,
  kOutputRealTimeData = 2,
  kOutputAnalogData = 3,
  kOutputLoggerPort1 = 4,  // .. 11: logger port 8
};
std::vector<std::string> LoggerOutputItems();

enum LoggedFileFormat : int16_t {
  kFileNone = 0,
  kFileKvArchive = 1,
};
std::vector<std::string> LoggedFileItems();

enum AnalogChannelState : int16_t {
  kAnalogOff = 0,
  kAnalogOn = 1,
  kAnalogPumpOn = 2,
};
// The items of CBAnalog<channel>, channel 1..7.
std::vector<std::string> AnalogStateItems(int channel);

enum PumpState : int16_t {
  kPumpOff = 0,
  kPumpOn = 1,
  kPumpPurge500ms = 2,  // .. 11: purge 5000 ms, pump 4 only
};
// The items of CBPump<pump>, pump 1..4; pump 4 adds its ten purge times.
std::vector<std::string> PumpStateItems(int pump);
// The purge time of a pump state, in milliseconds: (code - 1) x 500 for codes 2..11,
// else 0.
int PurgeMilliseconds(int code);

enum DurationUnit : int {
  kSeconds = 0,
  kMinutes = 1,
  kHours = 2,
};
std::vector<std::string> DurationUnitItems();
// A count of the unit in seconds; 0 when no unit is chosen (-1) or it is unknown.
int32_t DurationSeconds(int unit, int16_t count);

enum TimeSource : int16_t {
  kTimeInternal = 0,
  kTimeHostPc = 1,
  kTimeGps = 2,
  kTimeGpsOrHostPc = 3,
};
std::vector<std::string> TimeSourceItems();

// OncePerHourMask bits: serial port n (1..8) bits 0..7, analog channel n (1..7) bits
// 8..14, pump n (1..4) bits 16..19; bit 15 and bits 20..31 are never set.
constexpr uint32_t SerialPortHourBit(int port) {
  return uint32_t{1} << (port - 1);
}
constexpr uint32_t AnalogHourBit(int channel) {
  return uint32_t{1} << (7 + channel);
}
constexpr uint32_t PumpHourBit(int pump) {
  return uint32_t{1} << (15 + pump);
}

}  // namespace config
