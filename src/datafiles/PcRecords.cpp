#include "datafiles/PcRecords.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "datafiles/Annotation.h"
#include "datafiles/PcPortTable.h"
#include "datafiles/Recording.h"
#include "link/ByteOrder.h"
#include "link/PortSlots.h"
#include "monitor/ArchiveRecord.h"
#include "monitor/DataPackets.h"
#include "monitor/RawDisplay.h"
#include "platform/Clock.h"

namespace datafiles {

PcRecordState PcRecords;

namespace {

// Where the header fields sit in the record: the archive record's own places.
constexpr int kFormatAt = monitor::archive_offset::kFormat;
constexpr int kTimeUnitAt = monitor::archive_offset::kTimeUnit;
constexpr int kUnitAt = monitor::archive_offset::kSenderUnit;
constexpr int kSequenceAt = monitor::archive_offset::kSequence;
constexpr int kCountAt = monitor::archive_offset::kDataLength;
constexpr int kTimeAt = monitor::archive_offset::kTimeStamp;
constexpr int kChannelCountsAt = monitor::archive_offset::kChannelCounts;
constexpr int kChannels = monitor::kArchiveChannels;

// Days since 1970-01-01 of a proleptic Gregorian date.
int32_t DayNumber(int year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  const int era = (year >= 0 ? year : year - 399) / 400;
  const int yoe = year - era * 400;
  const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

uint8_t* Record() {
  return PcRecords.PcLoggerRecord.data();
}
uint8_t* DataArea() {
  return Record() + kPcRecordHeaderSize;
}

// Header fields in host (little-endian) order while the record is being filled.
void WriteHost16(int at, int16_t v) {
  kvlink::PutI16LE(Record() + at, v);
}
uint32_t ReadHost32(int at) {
  return kvlink::GetU32LE(Record() + at);
}
void WriteHost32(int at, uint32_t v) {
  kvlink::PutU32LE(Record() + at, v);
}

void WriteGuard() {
  std::memcpy(DataArea() + kPcRecordDataSize, monitor::kArchiveTrailer, kPcRecordTrailerSize);
}

// The local time of a UTC second, converted once for all the ticks within it (the zone
// changes only between seconds, or when it is reloaded). An instant the C library cannot
// break down reads as the zero time.
[[gnu::hot]] const std::tm& LocalTimeOf(int64_t seconds) {
  auto& c = PcRecords;
  const unsigned zone = platform::TimeZoneGeneration();
  if (seconds != c.ConvertedSecond || zone != c.ConvertedZone) {
    std::tm t{};
    platform::LocalTime(seconds, &t);
    c.ConvertedLocal = t;
    c.ConvertedSecond = seconds;
    c.ConvertedZone = zone;
  }
  return c.ConvertedLocal;
}

struct PcClockReading {
  uint32_t count = 0;
  const std::tm* local = nullptr;
  int hundredths = 0;
};

[[gnu::hot]] PcClockReading ReadPcClock() {
  const int64_t ms = platform::UtcMilliseconds();
  const int64_t seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
  PcClockReading r;
  r.hundredths = static_cast<int>((ms - seconds * 1000) / 10);
  r.local = &LocalTimeOf(seconds);
  const std::tm& t = *r.local;
  const int32_t day = DayNumber(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
  const int32_t timeOfDay =
      t.tm_hour * 3600000 + t.tm_min * 60000 + t.tm_sec * 1000 + r.hundredths * 10;
  if (PcRecords.FirstDayNumber < 0) {
    PcRecords.FirstDayNumber = day;
    PcRecords.FirstTimeOfDayMs = timeOfDay;
  }
  // Wraps after about 49.7 days, as every user of the count expects.
  r.count = static_cast<uint32_t>(day - PcRecords.FirstDayNumber) * 86400000u +
            static_cast<uint32_t>(timeOfDay) - static_cast<uint32_t>(PcRecords.FirstTimeOfDayMs);
  return r;
}

}  // namespace

uint32_t FormatPcTimeStamp(char* text) {
  const PcClockReading r = ReadPcClock();
  const std::tm& t = *r.local;
  // Two digits each (three for the milliseconds), so the text always fits its 22 bytes.
  auto two = [](int v) { return static_cast<unsigned>((v % 100 + 100) % 100); };
  std::snprintf(text, kPcTimeStampSize, "%02u/%02u/%02u%c%02u:%02u:%02u.%03u", two(t.tm_mon + 1),
                two(t.tm_mday), two(t.tm_year), '\t', two(t.tm_hour), two(t.tm_min), two(t.tm_sec),
                two(r.hundredths) * 10u);
  return r.count;
}

[[gnu::hot]] uint32_t PcMillisecondCount() {
  return ReadPcClock().count;
}

uint8_t GetPcLoggerUnitId() {
  return kPcLoggerUnitId;
}

uint8_t NextRecordSequence() {
  return PcRecords.PcRecordSequence++;
}

void ResetPcLoggerRecord(int16_t newSequence) {
  WriteHost32(kTimeAt, FormatPcTimeStamp(PcRecords.PcRecordTimeStamp));
  for (int i = 0; i < kChannels; ++i) WriteHost16(kChannelCountsAt + 2 * i, 0);
  Record()[kFormatAt] = 1;
  Record()[kTimeUnitAt] = 1;
  Record()[kUnitAt] = GetPcLoggerUnitId();
  if (newSequence != 0) Record()[kSequenceAt] = NextRecordSequence();
  WriteHost16(kCountAt, 0);
  WriteGuard();
}

void BuildPcLoggerRecord(int16_t addPcTime, uint32_t interval, int32_t firstSlot,
                         int32_t lastSlot) {
  const uint32_t now = FormatPcTimeStamp(PcRecords.PcRecordTimeStamp);
  const uint32_t start = ReadHost32(kTimeAt);
  if (now - start < interval) return;

  // The channel-9 text is known before the ports are read, so its room (length + 2) is
  // kept free and n never passes the data area.
  std::string annotation;
  const bool annotated = TakePendingAnnotation(&annotation);
  const char* text = nullptr;
  size_t textLength = 0;
  if (annotated) {
    text = annotation.data();
    textLength = annotation.size();
  } else if (addPcTime != 0) {
    text = PcRecords.PcRecordTimeStamp;
    textLength = std::strlen(PcRecords.PcRecordTimeStamp);
  }
  if (text != nullptr && textLength + 2 > static_cast<size_t>(kPcRecordDataSize))
    textLength = kPcRecordDataSize - 2;
  const int32_t portRoom =
      kPcRecordDataSize - (text != nullptr ? static_cast<int32_t>(textLength) + 2 : 0);

  int32_t n = 0;
  for (int32_t k = firstSlot; k <= lastSlot; ++k) {
    const int32_t i = k - firstSlot;
    if (k < 1 || k > 8 || i >= 8) continue;
    if (PcPorts.PcPortTable[k].portFunction != kPortMeterInput) continue;
    const size_t got = kvlink::ReadPort(k, DataArea() + n, static_cast<size_t>(portRoom - n));
    WriteHost16(kChannelCountsAt + 2 * i, static_cast<int16_t>(got));
    n += static_cast<int32_t>(got);
    PcRecords.PcPortInputAccum[k] += static_cast<int32_t>(got);
  }
  if (text != nullptr) {
    std::memcpy(DataArea() + n, text, textLength);
    DataArea()[n + textLength] = '\r';
    DataArea()[n + textLength + 1] = '\n';
    WriteHost16(kChannelCountsAt + 2 * 8, static_cast<int16_t>(textLength + 2));
    n += static_cast<int32_t>(textLength) + 2;
  }
  std::memcpy(DataArea() + n, monitor::kArchiveTrailer, kPcRecordTrailerSize);
  WriteGuard();

  // Into the form of a logger's data record: big-endian, the time in 10 ms ticks.
  WriteHost16(kCountAt, static_cast<int16_t>(n));
  const int32_t ticks = static_cast<int32_t>(start) / 10;
  WriteHost32(kTimeAt, static_cast<uint32_t>(ticks));
  monitor::SwapArchiveHeader({Record(), monitor::kArchiveHeaderLength});

  if (n > 0) {
    const int32_t length = n + kPcRecordHeaderSize + kPcRecordTrailerSize;
    // The feed holds one byte fewer than the longest record: it shows the record's start.
    monitor::FillDisplayFeed(monitor::RawDisplay.PcLoggerFeed, monitor::kSourcePcLogger, Record(),
                             static_cast<size_t>(length));
    monitor::HandleDataPacket(length, Recording.CurrentRecordingType, Recording.RecordedBytes,
                              Record());
    ResetPcLoggerRecord(1);
  } else {
    ResetPcLoggerRecord(0);
  }
}

void TakeHostPortByteCounts(std::array<int32_t, 9>& out) {
  for (int k = 1; k <= 8; ++k) {
    out[k] = PcRecords.PcPortInputAccum[k];
    PcRecords.PcPortInputAccum[k] = 0;
  }
}

void ResetPcRecords() {
  PcRecords = {};
}

}  // namespace datafiles
