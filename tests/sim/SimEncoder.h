// The simulated logger's own packet writer: little-endian field writers, the 16-bit
// byte-sum checksum and the framing of the packets the logger sends. It shares no code
// with the host's codec on purpose, so that one mistake cannot hide on both sides.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace sim {

// Lengths of the logger's fixed-size packets, marker and checksum included.
inline constexpr size_t kStatusPacketLength = 132;
inline constexpr size_t kReplyPacketLength = 12;
inline constexpr size_t kCommandPacketLength = 12;
inline constexpr size_t kSetupPacketLength = 192;

inline constexpr uint8_t kTypeSetup = 1;
inline constexpr uint8_t kTypeReply = 2;
inline constexpr uint8_t kTypeStatus = 3;
inline constexpr uint8_t kTypeData = 8;

// A data packet is its data bytes plus 08 08, a 28-byte record header, "####" and
// the checksum; it carries at most 4096 data bytes.
inline constexpr size_t kDataPacketOverhead = 36;
inline constexpr size_t kMaxDataBytes = 4096;

void PutU8(std::span<uint8_t> out, size_t offset, uint8_t value);
void PutU16(std::span<uint8_t> out, size_t offset, uint16_t value);
void PutI16(std::span<uint8_t> out, size_t offset, int16_t value);
void PutU32(std::span<uint8_t> out, size_t offset, uint32_t value);
void PutI32(std::span<uint8_t> out, size_t offset, int32_t value);

uint16_t GetU16(std::span<const uint8_t> in, size_t offset);
uint32_t GetU32(std::span<const uint8_t> in, size_t offset);

// Sum of the bytes, each unsigned, kept in 16 bits.
uint16_t Checksum16(std::span<const uint8_t> bytes);

// Writes the packet type twice at the start and the checksum of everything before
// the last two bytes into them. `packet` must be at least 4 bytes long.
void FramePacket(std::span<uint8_t> packet, uint8_t type);

// True when the last two bytes hold the checksum of the bytes before them.
bool ChecksumOk(std::span<const uint8_t> packet);

// Firmware version word: major in bits 31..28, minor in 27..20, then the build date
// (month 19..16, day 15..8, two-digit year 7..0).
uint32_t FirmwareWord(unsigned major, unsigned minor, unsigned month, unsigned day, unsigned year);
unsigned FirmwareMajor(uint32_t word);
unsigned FirmwareMinor(uint32_t word);

// Every field of a status record. All zero by default; the logger's defaults live in
// SimLogger's LoggerModel. Names follow what the host does with them; the words the
// host does not interpret are kept so that tests can fill them.
struct StatusFields {
  uint16_t word2 = 0;  // not interpreted by the host
  int16_t state = 0;   // LoggerState code
  int16_t runNumber = 0;
  int32_t loggerClock = 0;  // local wall-clock seconds since 1970
  uint32_t timeLeft = 0;    // seconds left in the current phase
  uint16_t word16 = 0;      // not interpreted by the host
  int16_t meterType = 0;
  int16_t loggerId = 0;
  uint16_t serialMask = 0;
  uint16_t analogMask = 0;
  uint16_t pumpMask = 0;
  std::array<int16_t, 9> portRates{};
  int16_t powerBits = 0;
  int16_t voltageNow = 0;  // millivolts
  int16_t voltageRunStart = 0;
  int16_t voltageRunEnd = 0;
  int16_t runStopSwitch = 0;
  std::array<int16_t, 8> analogInputs{};  // millivolts
  std::array<int32_t, 11> fileSizes{};    // bytes
  int32_t freeMemory = 0;
  int32_t totalMemory = 0;
  uint32_t firmwareWord = 0;
  uint16_t word128 = 0;  // not interpreted by the host
};

// Field offsets within the status record.
namespace status_offset {
inline constexpr size_t kWord2 = 2;
inline constexpr size_t kState = 4;
inline constexpr size_t kRunNumber = 6;
inline constexpr size_t kLoggerClock = 8;
inline constexpr size_t kTimeLeft = 12;
inline constexpr size_t kWord16 = 16;
inline constexpr size_t kMeterType = 18;
inline constexpr size_t kLoggerId = 20;
inline constexpr size_t kSerialMask = 22;
inline constexpr size_t kAnalogMask = 24;
inline constexpr size_t kPumpMask = 26;
inline constexpr size_t kPortRates = 28;  // 9 x int16
inline constexpr size_t kPowerBits = 46;
inline constexpr size_t kVoltageNow = 48;
inline constexpr size_t kVoltageRunStart = 50;
inline constexpr size_t kVoltageRunEnd = 52;
inline constexpr size_t kRunStopSwitch = 54;
inline constexpr size_t kAnalogInputs = 56;  // 8 x int16
inline constexpr size_t kFileSizes = 72;     // 11 x int32
inline constexpr size_t kFreeMemory = 116;
inline constexpr size_t kTotalMemory = 120;
inline constexpr size_t kFirmwareWord = 124;
inline constexpr size_t kWord128 = 128;
inline constexpr size_t kChecksum = 130;
}  // namespace status_offset

std::vector<uint8_t> EncodeStatus(const StatusFields& fields);

// Every field of a setup record, the spare bytes included, so that a record taken
// from the host and sent back is the same byte for byte. All zero by default; the
// logger's own setup lives in SimLogger's LoggerModel. Arrays by port: entry 0 is the
// logger's host port, 1..8 its ports 1..8.
struct SetupFields {
  int16_t mode = 0;
  std::array<uint8_t, 4> spare4{};
  uint32_t oncePerHourMask = 0;
  int32_t delaySeconds = 0;
  int32_t preFlushSeconds = 0;
  int32_t warmupSeconds = 0;
  int32_t flushSeconds = 0;
  int32_t sampleSeconds = 0;
  int32_t intervalSeconds = 0;
  std::array<int32_t, 9> baud{};
  std::array<int16_t, 9> portType{};
  std::array<int16_t, 9> dataBits{};
  std::array<int16_t, 9> parity{};
  std::array<int16_t, 9> cutOff{};       // tenths of a volt
  std::array<int16_t, 8> analogState{};  // entry 0 unused
  std::array<int16_t, 4> pumpState{};
  std::array<uint8_t, 2> spare168{};
  int16_t analogRateHz = 0;
  int16_t outputFormat = 0;
  int16_t fileFormat = 0;
  std::array<uint8_t, 4> spare176{};
  int16_t autoStart = 0;
  std::array<uint8_t, 4> spare182{};
  int16_t timeSource = 0;
  std::array<uint8_t, 2> spare188{};
  bool operator==(const SetupFields&) const = default;
};

namespace setup_offset {
inline constexpr size_t kMode = 2;
inline constexpr size_t kSpare4 = 4;
inline constexpr size_t kOncePerHourMask = 8;
inline constexpr size_t kDelaySeconds = 12;
inline constexpr size_t kPreFlushSeconds = 16;
inline constexpr size_t kWarmupSeconds = 20;
inline constexpr size_t kFlushSeconds = 24;
inline constexpr size_t kSampleSeconds = 28;
inline constexpr size_t kIntervalSeconds = 32;
inline constexpr size_t kBaud = 36;          // 9 x int32
inline constexpr size_t kPortType = 72;      // 9 x int16
inline constexpr size_t kDataBits = 90;      // 9 x int16
inline constexpr size_t kParity = 108;       // 9 x int16
inline constexpr size_t kCutOff = 126;       // 9 x int16
inline constexpr size_t kAnalogState = 144;  // 8 x int16
inline constexpr size_t kPumpState = 160;    // 4 x int16
inline constexpr size_t kSpare168 = 168;
inline constexpr size_t kAnalogRateHz = 170;
inline constexpr size_t kOutputFormat = 172;
inline constexpr size_t kFileFormat = 174;
inline constexpr size_t kSpare176 = 176;
inline constexpr size_t kAutoStart = 180;
inline constexpr size_t kSpare182 = 182;
inline constexpr size_t kTimeSource = 186;
inline constexpr size_t kSpare188 = 188;
inline constexpr size_t kChecksum = 190;
}  // namespace setup_offset

// 01 01, the fields, the checksum: 192 bytes.
std::vector<uint8_t> EncodeSetup(const SetupFields& fields);
// The fields of a 192-byte setup record; marker and checksum are not looked at.
SetupFields DecodeSetup(std::span<const uint8_t> record);

// The logger's reply: 02 02, the signed bad-flash count at offset 2, zeros, checksum.
std::vector<uint8_t> EncodeReply(int16_t badFlashCount);

// A data packet of one sender unit with all its bytes on channel 1 (the logger's
// serial port 1): 08 08, then the record (format 0, time unit 0, the unit, the
// sequence, the big-endian data length, time stamp and nine channel counts, the data,
// "####"), then the checksum. At most kMaxDataBytes of `data` are taken.
std::vector<uint8_t> EncodeData(uint8_t unit, uint8_t sequence, int32_t timeStamp,
                                std::span<const uint8_t> data);

// A host command packet (02 02, the code twice, Arg32, Arg16, checksum): for tests and
// tools that play the host's part.
std::vector<uint8_t> EncodeCommand(uint8_t code, int32_t arg32, int16_t arg16);

}  // namespace sim
