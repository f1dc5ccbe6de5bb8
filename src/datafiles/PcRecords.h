// The PC as logger unit 1: at each record interval the bytes its input ports received,
// and a line of text, packed into one archive record as a logger sends it, and handed
// to the data-packet handler like any other unit's record.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>

namespace datafiles {

inline constexpr uint8_t kPcLoggerUnitId = 1;
inline constexpr int32_t kPcRecordHeaderSize = 28;
inline constexpr int32_t kPcRecordDataSize = 4096;
inline constexpr int32_t kPcRecordTrailerSize = 4;
// The time stamp's 21 characters and its terminating zero.
inline constexpr int kPcTimeStampSize = 22;

struct PcRecordState {
  // Header, data area, then four guard bytes that always hold "####", so that the
  // trailer of a full data area lands on them.
  std::array<uint8_t, kPcRecordHeaderSize + kPcRecordDataSize + kPcRecordTrailerSize>
      PcLoggerRecord{};
  uint8_t PcRecordSequence = 0;
  // Bytes read from slots 1..8 since the last hand-over to the once-a-second counts.
  std::array<int32_t, 9> PcPortInputAccum{};
  char PcRecordTimeStamp[kPcTimeStampSize] = {};
  // The base of the millisecond count: a day number and time of day, from the first call.
  int32_t FirstDayNumber = -1;
  int32_t FirstTimeOfDayMs = 0;
  // The millisecond count when the 10 ms step last polled the builder.
  uint32_t LastPcLoggerPoll = 0;
  // The UTC second last broken down into local time, the zone it was broken down in
  // and the result: the 5 ms ticks within one second need no second conversion.
  int64_t ConvertedSecond = INT64_MIN;
  unsigned ConvertedZone = 0;
  std::tm ConvertedLocal{};
};
extern PcRecordState PcRecords;

// Writes "MM/DD/YY<TAB>HH:MM:SS.mmm" of local time into `text` (22 bytes) and returns
// the milliseconds since the first call, in tens. The count runs on through New Year:
// its base is a day number, not the day of the year.
uint32_t FormatPcTimeStamp(char* text);
// The same count without the text, for the 5 ms tick, which only compares it.
uint32_t PcMillisecondCount();

uint8_t GetPcLoggerUnitId();
// The sequence number for the next record; it counts modulo 256.
uint8_t NextRecordSequence();

// Starts a new record at now; a sequence number is taken when `newSequence` is not 0.
void ResetPcLoggerRecord(int16_t newSequence);

// Once `interval` ms have passed since the record started: reads the input slots
// firstSlot..lastSlot, adds the waiting annotation or (with `addPcTime`) the time stamp
// as channel 9, and hands the record on when it holds anything.
void BuildPcLoggerRecord(int16_t addPcTime, uint32_t interval, int32_t firstSlot, int32_t lastSlot);

// out[1..8] := the bytes read from each slot since the last call; the counters to 0.
void TakeHostPortByteCounts(std::array<int32_t, 9>& out);

void ResetPcRecords();

}  // namespace datafiles
