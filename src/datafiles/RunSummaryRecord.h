// The run summary the logger writes into each run file (record type 11). 254 bytes,
// every field big-endian; 2-byte fields signed, 4-byte fields signed except the six
// durations.
//
//   offset  width   field
//   0       2       run number
//   2       2       mode (0 Profile, 1 Moored, 12 Polled Moored)
//   4       2       meter type (1 qm2Plus, 2 HX3, 3 Vestro)
//   6       2       serial number
//   8       2       file format (0 none, 1 archive)
//   10      2       output format
//   12      9 x 2   port types: host port, then logger ports 1..8
//   30      2       power setting, kHz
//   32      4       (not read)
//   36      9 x 4   baud rates, same entries
//   72      9 x 2   data bits
//   90      9 x 2   parity (0 none, 1 odd, 2 even)
//   108     9 x 2   tenths of a volt; entry 1 the low-voltage cutoff
//   126     2       (not read)
//   128     8 x 2   analog channel states; entry 0 not read
//   144     4 x 2   pumps 1..4, above 0 = active
//   152     6 x 4   durations, seconds: delay, pre-flush, warm up, flush, sample, interval
//   176     4       start time, seconds since 1970 by the logger's clock
//   180     2 x 4   (not read)
//   188     2       logger unit ID
//   190     2       packet period, ms
//   192     2       starting voltage, mV
//   194     2       final voltage, mV
//   196     2 x 2   (not read)
//   200     9 x 4   recorded sizes: analog file, then port files 1..8
//   236     4       free memory at the end of the run, bytes
//   240     4       total memory, bytes
//   244     5 x 2   firmware: major, minor, date parts 1..3
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace datafiles {

namespace summary_offset {
inline constexpr size_t kRunNumber = 0;
inline constexpr size_t kMode = 2;
inline constexpr size_t kMeterType = 4;
inline constexpr size_t kSerialNumber = 6;
inline constexpr size_t kFileFormat = 8;
inline constexpr size_t kOutputFormat = 10;
inline constexpr size_t kPortTypes = 12;
inline constexpr size_t kPowerSetting = 30;
inline constexpr size_t kBaudRates = 36;
inline constexpr size_t kDataBits = 72;
inline constexpr size_t kParity = 90;
inline constexpr size_t kTenthsVolt = 108;
inline constexpr size_t kAnalogStates = 128;
inline constexpr size_t kPumps = 144;
inline constexpr size_t kDurations = 152;
inline constexpr size_t kStartTime = 176;
inline constexpr size_t kLoggerUnitId = 188;
inline constexpr size_t kPacketPeriod = 190;
inline constexpr size_t kStartingVoltage = 192;
inline constexpr size_t kFinalVoltage = 194;
inline constexpr size_t kRecordedSizes = 200;
inline constexpr size_t kFreeMemory = 236;
inline constexpr size_t kTotalMemory = 240;
inline constexpr size_t kFirmware = 244;
}  // namespace summary_offset

inline constexpr size_t kRunSummaryLength = 254;
inline constexpr size_t kSummaryPorts = 9;  // the host port, then logger ports 1..8

struct RunSummary {
  int16_t runNumber = 0;
  int16_t mode = 0;
  int16_t meterType = 0;
  int16_t serialNumber = 0;
  int16_t fileFormat = 0;
  int16_t outputFormat = 0;
  std::array<int16_t, kSummaryPorts> portTypes{};
  int16_t powerSetting = 0;
  std::array<int32_t, kSummaryPorts> baudRates{};
  std::array<int16_t, kSummaryPorts> dataBits{};
  std::array<int16_t, kSummaryPorts> parity{};
  std::array<int16_t, kSummaryPorts> tenthsVolt{};
  std::array<int16_t, 8> analogStates{};  // entry 0 not read
  std::array<int16_t, 4> pumps{};
  uint32_t delaySeconds = 0;
  uint32_t preFlushSeconds = 0;
  uint32_t warmUpSeconds = 0;
  uint32_t flushSeconds = 0;
  uint32_t sampleSeconds = 0;
  uint32_t intervalSeconds = 0;
  int32_t startTime = 0;
  int16_t loggerUnitId = 0;
  int16_t packetPeriodMs = 0;
  int16_t startingMillivolts = 0;
  int16_t finalMillivolts = 0;
  std::array<int32_t, kSummaryPorts> recordedSizes{};  // analog file, then ports 1..8
  int32_t freeMemory = 0;
  int32_t totalMemory = 0;
  std::array<int16_t, 5> firmware{};
  bool operator==(const RunSummary&) const = default;
};

// The fields of a big-endian record; nothing when it holds fewer than 254 bytes (bytes
// past them are not read).
std::optional<RunSummary> DecodeRunSummaryRecord(std::span<const uint8_t> record);

// Turns every field of a 254-byte record around in place, array entries included; the
// bytes at 32-35, 126-129 and 198-199 stay as they are. The same call converts either way.
void SwapSummaryRecord(std::span<uint8_t, kRunSummaryLength> record);

}  // namespace datafiles
