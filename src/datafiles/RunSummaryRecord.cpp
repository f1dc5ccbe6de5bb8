/*
 * Reads a 254-byte big-endian run summary record into a RunSummary, field by field at the
 * summary_offset positions, and can also turn the record's own bytes around in place. The decoder
 * only reads the span. The swap walks kFieldRuns, a table of same-width runs that covers the read
 * fields and some unread words, and it leaves the gaps between runs as they are. Decoding needs
 * the bytes still big-endian, so a caller that does both must decode first.
 */
#include "datafiles/RunSummaryRecord.h"

#include "link/ByteOrder.h"

namespace datafiles {

using namespace summary_offset;

namespace {

// Entry i comes from byte at + 2*i, and the array size N fixes how many entries are read.
template <size_t N>
void Read16(const uint8_t* p, size_t at, std::array<int16_t, N>& out) {
  for (size_t i = 0; i < N; ++i) out[i] = kvlink::GetI16BE(p + at + 2 * i);
}
template <size_t N>
void Read32(const uint8_t* p, size_t at, std::array<int32_t, N>& out) {
  for (size_t i = 0; i < N; ++i) out[i] = kvlink::GetI32BE(p + at + 4 * i);
}

// Runs of fields of one width, in record order; what lies between them is not turned.
struct FieldRun {
  size_t offset;
  size_t width;
  size_t count;
};
// Neighbouring fields of one width are merged: the first run covers bytes 0-11 (run number through
// output format), and {kStartTime, 4, 3} covers the start time plus the two unread words at
// 180-187. Analog states start at +2, so entry 0 at 128-129 is not turned.
constexpr FieldRun kFieldRuns[] = {
    {kRunNumber, 2, 6},     {kPortTypes, 2, 9},  {kPowerSetting, 2, 1}, {kBaudRates, 4, 9},
    {kDataBits, 2, 9},      {kParity, 2, 9},     {kTenthsVolt, 2, 9},   {kAnalogStates + 2, 2, 7},
    {kPumps, 2, 4},         {kDurations, 4, 6},  {kStartTime, 4, 3},    {kLoggerUnitId, 2, 5},
    {kRecordedSizes, 4, 9}, {kFreeMemory, 4, 2}, {kFirmware, 2, 5},
};

}  // namespace

std::optional<RunSummary> DecodeRunSummaryRecord(std::span<const uint8_t> record) {
  // A short record gives nothing rather than a partial summary; any bytes past 254 are ignored.
  if (record.size() < kRunSummaryLength) return std::nullopt;
  const uint8_t* p = record.data();
  auto i16 = [p](size_t at) { return kvlink::GetI16BE(p + at); };
  auto u32 = [p](size_t at) { return kvlink::GetU32BE(p + at); };
  RunSummary s;
  s.runNumber = i16(kRunNumber);
  s.mode = i16(kMode);
  s.meterType = i16(kMeterType);
  s.serialNumber = i16(kSerialNumber);
  s.fileFormat = i16(kFileFormat);
  s.outputFormat = i16(kOutputFormat);
  Read16(p, kPortTypes, s.portTypes);
  s.powerSetting = i16(kPowerSetting);
  Read32(p, kBaudRates, s.baudRates);
  Read16(p, kDataBits, s.dataBits);
  Read16(p, kParity, s.parity);
  Read16(p, kTenthsVolt, s.tenthsVolt);
  Read16(p, kAnalogStates, s.analogStates);
  // Entry 0 is zeroed so the unused word never shows up in a decoded summary or in operator==
  // comparisons.
  s.analogStates[0] = 0;
  Read16(p, kPumps, s.pumps);
  // The six durations sit 4 bytes apart and are read unsigned, unlike the other 4-byte fields.
  s.delaySeconds = u32(kDurations);
  s.preFlushSeconds = u32(kDurations + 4);
  s.warmUpSeconds = u32(kDurations + 8);
  s.flushSeconds = u32(kDurations + 12);
  s.sampleSeconds = u32(kDurations + 16);
  s.intervalSeconds = u32(kDurations + 20);
  s.startTime = kvlink::GetI32BE(p + kStartTime);
  s.loggerUnitId = i16(kLoggerUnitId);
  s.packetPeriodMs = i16(kPacketPeriod);
  s.startingMillivolts = i16(kStartingVoltage);
  s.finalMillivolts = i16(kFinalVoltage);
  Read32(p, kRecordedSizes, s.recordedSizes);
  s.freeMemory = kvlink::GetI32BE(p + kFreeMemory);
  s.totalMemory = kvlink::GetI32BE(p + kTotalMemory);
  Read16(p, kFirmware, s.firmware);
  return s;
}

void SwapSummaryRecord(std::span<uint8_t, kRunSummaryLength> record) {
  for (const FieldRun& run : kFieldRuns) {
    uint8_t* at = record.data() + run.offset;
    // Every run in the table has width 2 or 4, so any width other than 2 takes the 32-bit swap.
    run.width == 2 ? kvlink::SwapArray16(run.count, at) : kvlink::SwapArray32(run.count, at);
  }
}

}  // namespace datafiles
