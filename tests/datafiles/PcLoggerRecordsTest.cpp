// The PC as logger unit 1: the records it builds from its input ports and its
// channel-9 line, and the clock that paces them.
#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "datafiles/Annotation.h"
#include "datafiles/PcPortTable.h"
#include "datafiles/PcRecords.h"
#include "link/ByteOrder.h"
#include "link/PortSlots.h"
#include "link/SerialFormats.h"
#include "monitor/RawDisplay.h"
#include "platform/Clock.h"
#include "support/AppHarness.h"
#include "support/PtyInstrument.h"
#include "support/WaitUntil.h"

namespace {

using Bytes = std::vector<uint8_t>;
using testsupport::AppHarness;

// 2007-04-05 14:03:09 UTC, as the harness starts.
constexpr const char* kStampAfterOneSecond = "04/05/07\t14:03:10.000";

class PcRecords : public ::testing::Test {
 protected:
  PcRecords() {
    monitor::RawDisplay.RawDisplayOn = 1;
    monitor::RawDisplay.RawDisplaySource = monitor::kSourcePcLogger;
  }
  // One interval later, without the timers: the record the builder hands on, if any.
  Bytes BuildAfter(int64_t ms, int16_t addPcTime) {
    monitor::RawDisplay.PcLoggerFeed.count = 0;
    h.clock.Advance(ms);
    datafiles::BuildPcLoggerRecord(addPcTime, 1000, 1, 8);
    const auto& feed = monitor::RawDisplay.PcLoggerFeed;
    return Bytes(feed.bytes.begin(), feed.bytes.begin() + feed.count);
  }
  static std::string Channel9(const Bytes& r) {
    const int n9 = kvlink::GetI16BE(&r[10 + 16]);
    return std::string(r.begin() + 28 + (r.size() - 32 - n9), r.end() - 4);
  }
  AppHarness h;
};

TEST_F(PcRecords, TheChannelNineLineIsTheWaitingAnnotationOrThePcTime) {
  struct Case {
    const char* name;
    int16_t addPcTime;
    const char* annotation;  // waiting in the slot; nullptr: none
    const char* channel9;    // nullptr: no record handed on
  };
  const Case cases[] = {
      {"nothing read, no line: no record", 0, nullptr, nullptr},
      {"the PC time, at the interval's end", 1, nullptr, "04/05/07\t14:03:11.000"},
      {"an annotation in place of the PC time", 1, "x Start Sample 3", "x Start Sample 3"},
      {"an annotation without the PC time", 0, "free text", "free text"},
  };
  int64_t at = 0;
  uint8_t sequence = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.annotation != nullptr) {
      datafiles::AnnotationSlot.AnnotationPending = 1;
      datafiles::AnnotationSlot.PendingAnnotation = c.annotation;
    }
    const Bytes r = BuildAfter(1000, c.addPcTime);
    if (c.channel9 == nullptr) {
      EXPECT_TRUE(r.empty());
      EXPECT_EQ(datafiles::PcRecords.PcRecordSequence, sequence + 1);  // not used up
    } else {
      const std::string line = std::string(c.channel9) + "\r\n";
      ASSERT_EQ(r.size(), line.size() + 32);
      EXPECT_EQ(Bytes(r.begin(), r.begin() + 4), (Bytes{1, 1, 1, sequence}));
      EXPECT_EQ(kvlink::GetI16BE(&r[4]), static_cast<int16_t>(line.size()));
      // The header time is the interval's start in 10 ms ticks.
      EXPECT_EQ(kvlink::GetI32BE(&r[6]), at / 10);
      for (int i = 0; i < 8; ++i) EXPECT_EQ(kvlink::GetI16BE(&r[10 + 2 * i]), 0) << i;
      EXPECT_EQ(Channel9(r), line);
      EXPECT_EQ(std::string(r.end() - 4, r.end()), "####");
      EXPECT_EQ(datafiles::AnnotationSlot.AnnotationPending, 0);
      ++sequence;
    }
    at += 1000;
  }
}

TEST_F(PcRecords, ThePcTimeRecordIsFiftyFiveBytes) {
  const Bytes r = BuildAfter(1000, 1);
  ASSERT_EQ(r.size(), 55u);
  EXPECT_EQ(r[4], 0x00);
  EXPECT_EQ(r[5], 0x17);
  EXPECT_EQ(kvlink::GetI16BE(&r[26]), 23);
  EXPECT_EQ(Channel9(r), std::string(kStampAfterOneSecond) + "\r\n");
}

TEST_F(PcRecords, NoRecordBeforeTheIntervalHasPassed) {
  EXPECT_TRUE(BuildAfter(990, 1).empty());
  EXPECT_EQ(BuildAfter(10, 1).size(), 55u);
}

TEST_F(PcRecords, AfterSequenceNumber255TheNextRecordCarries0) {
  datafiles::PcRecords.PcRecordSequence = 255;
  datafiles::ResetPcLoggerRecord(1);
  EXPECT_EQ(BuildAfter(1000, 1).at(3), 255);
  EXPECT_EQ(BuildAfter(1000, 1).at(3), 0);
}

TEST_F(PcRecords, TwoInputsBeyondTheDataAreaLeaveTheRestQueued) {
  testsupport::PtyInstrument low(h, 5), high(h, 6);
  auto& f = h.main();
  for (int k : {2, 3}) {
    f.PortTypeCB[k]->UserChoose(datafiles::kPortMeterInput);
    f.DeckPortCB[k]->UserChoose(k + 3);
    f.DeckSetupCB[k]->UserChoose(kvlink::kFormat115200);
  }
  f.BTLoadDeck->UserClick();
  const Bytes lowBytes(3000, 'a'), highBytes(3000, 'b');
  low.Send(lowBytes);
  high.Send(highBytes);
  low.Service();
  high.Service();
  datafiles::AnnotationSlot.AnnotationPending = 1;
  datafiles::AnnotationSlot.PendingAnnotation = "mark";
  // The pty hands the bytes on to the slave side a moment after they were written.
  for (int slot : {2, 3}) {
    const platform::SerialPort& port = kvlink::PortSlots[slot].port;
    ASSERT_TRUE(testsupport::WaitUntil([&] {
      int queued = 0;
      return ::ioctl(port.Fd(), FIONREAD, &queued) == 0 && port.Buffered() + queued >= 3000;
    })) << slot;
  }

  const Bytes r = BuildAfter(1000, 0);
  // The feed keeps the record's first 4097 bytes.
  ASSERT_EQ(r.size(), 4097u);
  EXPECT_EQ(kvlink::GetI16BE(&r[4]), 4096);
  EXPECT_EQ(kvlink::GetI16BE(&r[10]), 0);  // slot 1 is no input
  EXPECT_EQ(kvlink::GetI16BE(&r[12]), 3000);
  EXPECT_EQ(kvlink::GetI16BE(&r[14]), 4096 - 3000 - 6);  // room kept for "mark" CR LF
  EXPECT_EQ(kvlink::GetI16BE(&r[26]), 6);
  // The line and the trailer end the full data area, on the guard bytes.
  const auto& record = datafiles::PcRecords.PcLoggerRecord;
  EXPECT_EQ(std::string(record.end() - 10, record.end()), "mark\r\n####");
  // The rest of slot 3 comes with the next record.
  const Bytes next = BuildAfter(1000, 0);
  ASSERT_FALSE(next.empty());
  EXPECT_EQ(kvlink::GetI16BE(&next[14]), 3000 - (4096 - 3000 - 6));
  std::array<int32_t, 9> counts{};
  datafiles::TakeHostPortByteCounts(counts);
  EXPECT_EQ(counts[2], 3000);
  EXPECT_EQ(counts[3], 3000);
  datafiles::TakeHostPortByteCounts(counts);
  EXPECT_EQ(counts[2], 0);
}

// The count from the first call runs on steadily: through New Year (a day number, not
// the day of the year, is its base) and through its 32-bit wrap.
TEST(PcClock, TheMillisecondCountRunsOnThroughNewYearAndWraps) {
  struct Case {
    const char* name;
    int64_t startMs;
    int64_t advanceMs;
    uint32_t count;
    const char* stamp;
  };
  const Case cases[] = {
      {"a second within the day", testsupport::kDefaultStartMs, 1000, 1000, kStampAfterOneSecond},
      {"over New Year", 1798761599500, 1000, 1000, "01/01/27\t00:00:00.500"},
      {"past the 32-bit wrap, in tens", testsupport::kDefaultStartMs, 4294967296 + 16, 14,
       "05/25/07\t07:05:56.310"},
      {"hundredths only", testsupport::kDefaultStartMs, 1239, 1230, "04/05/07\t14:03:10.230"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppHarness h("UTC", c.startMs);
    h.clock.Advance(c.advanceMs);
    char text[datafiles::kPcTimeStampSize];
    EXPECT_EQ(datafiles::FormatPcTimeStamp(text), c.count);
    EXPECT_STREQ(text, c.stamp);
    // The 5 ms tick's reading, without the text, is the same count.
    EXPECT_EQ(datafiles::PcMillisecondCount(), c.count);
  }
}

// The local time is converted once a second for all the ticks within it; a zone
// reloaded within that second is in the very next reading.
TEST(PcClock, AZoneReloadedWithinASecondIsInTheNextReading) {
  AppHarness h("UTC");
  char text[datafiles::kPcTimeStampSize];
  datafiles::FormatPcTimeStamp(text);
  EXPECT_STREQ(text, "04/05/07\t14:03:09.000");
  ::setenv("TZ", "EST5", 1);
  platform::ReloadTimeZone();
  h.clock.Advance(5);
  datafiles::FormatPcTimeStamp(text);
  EXPECT_STREQ(text, "04/05/07\t09:03:09.000");
}

}  // namespace
