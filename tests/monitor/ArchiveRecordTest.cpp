// The archive record's header in both byte orders, and where each channel's bytes lie.
#include <gtest/gtest.h>

#include <vector>

#include "monitor/ArchiveRecord.h"

namespace {

using monitor::ArchiveHeader;
using monitor::ByteOrder;

ArchiveHeader Sample() {
  ArchiveHeader h;
  h.format = 1;
  h.timeUnit = 1;
  h.senderUnit = 3;
  h.sequence = 255;
  h.n = 0x0102;
  h.timeStamp = -2;
  h.counts = {0x0100, 2, 0, 0, 0, 0, 0, 0, -1};
  return h;
}

TEST(ArchiveRecord, TheHeaderReadsBackInEitherOrderAndSwapsBetweenThem) {
  std::vector<uint8_t> big(28), little(28);
  WriteArchiveHeader(big, Sample(), ByteOrder::Big);
  WriteArchiveHeader(little, Sample(), ByteOrder::Little);
  EXPECT_EQ(big[4], 0x01);  // n, most significant byte first
  EXPECT_EQ(big[5], 0x02);
  EXPECT_EQ(little[4], 0x02);
  EXPECT_EQ(big[10], 0x01);
  EXPECT_EQ(little[11], 0x01);
  EXPECT_EQ(ReadArchiveHeader(big, ByteOrder::Big), Sample());
  EXPECT_EQ(ReadArchiveHeader(little, ByteOrder::Little), Sample());
  monitor::SwapArchiveHeader(big);
  EXPECT_EQ(big, little);  // bytes 0..3 stay as they are
  EXPECT_FALSE(ReadArchiveHeader(std::vector<uint8_t>(27), ByteOrder::Big));
}

TEST(ArchiveRecord, AChannelIsFoundOnlyWhenItsBytesLieWithinTheData) {
  struct Case {
    std::array<int16_t, 9> counts;
    uint16_t n;
    int channel;
    bool found;
    size_t offset, length;
  };
  const Case cases[] = {
      {{3, 4, 0, 0, 0, 0, 0, 0, 5}, 12, 0, true, 0, 3},
      {{3, 4, 0, 0, 0, 0, 0, 0, 5}, 12, 1, true, 3, 4},
      {{3, 4, 0, 0, 0, 0, 0, 0, 5}, 12, 8, true, 7, 5},
      {{3, 4, 0, 0, 0, 0, 0, 0, 5}, 11, 8, false, 0, 0},   // past the n data bytes
      {{3, 4, 0, 0, 0, 0, 0, 0, 5}, 12, 2, false, 0, 0},   // empty channel
      {{-3, 4, 0, 0, 0, 0, 0, 0, 0}, 12, 1, false, 0, 0},  // a negative count before it
      {{0, -4, 0, 0, 0, 0, 0, 0, 0}, 12, 1, false, 0, 0},  // its own count negative
      {{3, 4, 0, 0, 0, 0, 0, 0, 5}, 12, 9, false, 0, 0},   // no such channel
      {{3, 4, 0, 0, 0, 0, 0, 0, 5}, 12, -1, false, 0, 0},
  };
  for (const Case& c : cases) {
    ArchiveHeader h;
    h.counts = c.counts;
    h.n = c.n;
    const auto span = monitor::ChannelBytes(h, c.channel);
    SCOPED_TRACE(c.channel);
    ASSERT_EQ(span.has_value(), c.found);
    if (!span) continue;
    EXPECT_EQ(span->offset, c.offset);
    EXPECT_EQ(span->length, c.length);
  }
}

}  // namespace
