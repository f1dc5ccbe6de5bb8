// The simulated logger's data stream on its own: the records it makes for each unit,
// with each fault, read back byte by byte.
#include <gtest/gtest.h>

#include <vector>

#include "sim/SimData.h"
#include "sim/SimEncoder.h"

namespace {

using Bytes = std::vector<uint8_t>;

int Be16(const Bytes& p, size_t at) {
  // The result is sign-extended through int16_t, so callers that want n unsigned mask it with
  // 0xFFFF.
  return static_cast<int16_t>(p.at(at) << 8 | p.at(at + 1));
}

struct Made {
  // Only the packets of unit 1 are collected; the other units are checked for framing but not
  // kept.
  std::vector<int> sequences;  // of unit 1, in the order sent
  std::vector<int> ns;         // n as the header says
  std::vector<int> count1;
  std::vector<size_t> lengths;  // of the packets
};

// Starts at 0 and asks at k * intervalMs, so each call lands exactly on one due round. The stamp
// is always 7. Every packet, of any unit, must pass the checksum and begin with 08 08.
Made RunRounds(const sim::DataStream& stream, const sim::DataFaults& faults, int rounds) {
  sim::SimData data;
  data.Configure(stream, faults);
  data.Start(0);
  Made m;
  for (int k = 0; k < rounds; ++k) {
    for (const Bytes& p : data.TakeDue(k * stream.intervalMs, 1, [](int64_t) { return 7; })) {
      EXPECT_TRUE(sim::ChecksumOk(p));
      EXPECT_EQ(p[0], 8);
      EXPECT_EQ(p[1], 8);
      // Byte 4 is the unit, 5 the sequence, 6..7 n, and 12..13 channel 1's count.
      if (p[4] != 1) continue;
      m.sequences.push_back(p[5]);
      m.ns.push_back(Be16(p, 6) & 0xFFFF);
      m.count1.push_back(Be16(p, 12));
      m.lengths.push_back(p.size());
    }
  }
  return m;
}

TEST(SimData, FaultsChangeWhatEachUnitSends) {
  sim::DataStream s;
  // Two units make each round hold two records, but the expectations cover unit 1 only.
  s.units = {1, 2};
  s.intervalMs = 10;
  s.dataBytes = 20;
  struct Case {
    const char* name;
    sim::DataFaults faults;
    int keepAliveEvery;
    std::vector<int> sequences;
    std::vector<int> ns;
    std::vector<int> count1;
  };
  // Positional order: skipEvery, skipBy, repeatEvery, firstIs255, oversize, countsTooBig.
  sim::DataFaults skip{3, 2, 0, false, false, false};
  sim::DataFaults repeat{0, 1, 2, false, false, false};
  sim::DataFaults first{0, 1, 0, true, false, false};
  sim::DataFaults oversize{0, 1, 0, false, true, false};
  sim::DataFaults counts{0, 1, 0, false, false, true};
  // With dataBytes 20: keep-alives give n and count 0 on records 2 and 4, oversize gives 4097 + 20
  // = 4117, and countsTooBig gives 20 + 100 = 120.
  const Case cases[] = {
      {"in sequence", {}, 0, {0, 1, 2, 3}, {20, 20, 20, 20}, {20, 20, 20, 20}},
      {"two skipped after every third", skip, 0, {0, 1, 2, 5}, {20, 20, 20, 20}, {20, 20, 20, 20}},
      {"every second sent twice",
       repeat,
       0,
       {0, 1, 1, 2, 3, 3},
       {20, 20, 20, 20, 20, 20},
       {20, 20, 20, 20, 20, 20}},
      {"first numbered 255", first, 0, {255, 0, 1, 2}, {20, 20, 20, 20}, {20, 20, 20, 20}},
      {"every second a keep-alive", {}, 2, {0, 1, 2, 3}, {20, 0, 20, 0}, {20, 0, 20, 0}},
      {"n above 4096", oversize, 0, {0, 1, 2, 3}, {4117, 4117, 4117, 4117}, {20, 20, 20, 20}},
      {"counts beyond n", counts, 0, {0, 1, 2, 3}, {20, 20, 20, 20}, {120, 120, 120, 120}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // s is reused across cases, so keepAliveEvery is set on every pass and cannot leak from the
    // case before.
    s.keepAliveEvery = c.keepAliveEvery;
    const Made m = RunRounds(s, c.faults, 4);
    EXPECT_EQ(m.sequences, c.sequences);
    EXPECT_EQ(m.ns, c.ns);
    EXPECT_EQ(m.count1, c.count1);
  }
}

TEST(SimData, ALayoutSplitsTheDataAndAFullRecordCarries4096Bytes) {
  sim::DataStream s;
  s.intervalMs = 10;
  s.dataBytes = 4096;
  // The counts add up to 1000 + 3000 + 96 = 4096, the whole record.
  s.layout = {1000, 0, 3000, 0, 0, 0, 0, 0, 96};
  sim::SimData data;
  data.Configure(s, {});
  data.Start(0);
  // No units are given, so the logger ID passed here, 3, becomes the sender unit.
  const auto packets = data.TakeDue(0, 3, [](int64_t) { return 0; });
  ASSERT_EQ(packets.size(), 1u);
  const Bytes& p = packets[0];
  // 4096 data bytes plus 36 bytes of lead, header, '#' and trailer.
  EXPECT_EQ(p.size(), 4096u + 36);
  EXPECT_EQ(p[4], 3) << "no units given: the logger ID";
  // Channel c's count is at 12 + 2 * (c - 1): channel 1 at 12, channel 3 at 16, channel 9 at 28.
  EXPECT_EQ(Be16(p, 12), 1000);
  EXPECT_EQ(Be16(p, 16), 3000);
  EXPECT_EQ(Be16(p, 28), 96);
  ASSERT_EQ(data.Log().size(), 1u);
  EXPECT_EQ(data.Log()[0].record, Bytes(p.begin() + 2, p.end() - 2));
  // Not due again until the interval has passed; after a pause only one round.
  EXPECT_TRUE(data.TakeDue(9, 3, [](int64_t) { return 0; }).empty());
  EXPECT_EQ(data.TakeDue(95, 3, [](int64_t) { return 0; }).size(), 1u);
  data.Stop();
  EXPECT_TRUE(data.TakeDue(1000, 3, [](int64_t) { return 0; }).empty());
}

}  // namespace
