// Data records through HandleDataPacket in the running application: the sequence check
// per sender unit, the counters, the parsed display feed, the PC output ports and what
// reaches the archive. Records come from the simulated logger's own encoder.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "datafiles/PcPortTable.h"
#include "datafiles/Recording.h"
#include "link/LinkStatistics.h"
#include "link/PortSlots.h"
#include "monitor/ArchiveRecord.h"
#include "monitor/DataPackets.h"
#include "monitor/RawDisplay.h"
#include "sim/SimData.h"
#include "support/AppHarness.h"
#include "support/Pty.h"

namespace {

using Bytes = std::vector<uint8_t>;
using monitor::DataPackets;
using testsupport::AppHarness;

// The record of a data packet (without 08 08 and the checksum), header big-endian.
Bytes Record(const sim::DataRecord& r) {
  const Bytes packet = sim::EncodeDataPacket(r);
  // Two bytes go from each end, so the record is 32 + n bytes: the 28-byte header, n data bytes
  // and a 4-byte trailer.
  return Bytes(packet.begin() + 2, packet.end() - 2);
}

Bytes Record(uint8_t unit, uint8_t sequence, uint16_t n) {
  sim::DataRecord r;
  r.unit = unit;
  r.sequence = sequence;
  r.n = n;
  r.timeStamp = 0x01020304;
  // n letters cycling from 'a', all counted in channel 1, with a fixed time stamp.
  for (uint16_t k = 0; k < n; ++k) r.data.push_back(static_cast<uint8_t>('a' + k % 26));
  r.counts[0] = static_cast<int16_t>(n);
  return Record(r);
}

class DataPacketsTest : public ::testing::Test {
 protected:
  // `recorded` is the running total of bytes kept, passed on so the handler can add to it.
  int Handle(Bytes record, int type = datafiles::kRecordingOff) {
    return monitor::HandleDataPacket(static_cast<int32_t>(record.size()), type, recorded,
                                     record.data());
  }
  int Handle(uint8_t unit, uint8_t sequence, uint16_t n, int type = datafiles::kRecordingOff) {
    return Handle(Record(unit, sequence, n), type);
  }

  AppHarness h;
  int64_t recorded = 0;
};

struct Step {
  uint8_t unit;
  uint8_t sequence;
  uint16_t n;
  int want;
};
struct SequenceCase {
  const char* name;
  std::vector<Step> steps;
  uint8_t unit;  // whose counters are checked
  uint32_t packets, gaps, lastGap, modErrors;
  int warnings;
};

// Results in these cases: 9 taken, 1 a repeated sequence number dropped, 2 a keep-alive with no
// data, 3 an out-of-range unit with data. Missing numbers wrap at 256: after 250, a 2 misses 251
// to 255, 0 and 1, a gap of 7.
TEST_F(DataPacketsTest, SequenceCheckPerSenderUnit) {
  const SequenceCase cases[] = {
      {"a repeated number is dropped, uncounted", {{1, 0, 10, 9}, {1, 0, 10, 1}}, 1, 1, 0, 0, 0, 0},
      {"255 then 0 is no gap", {{1, 255, 10, 9}, {1, 0, 10, 9}}, 1, 2, 1, 255, 1, 0},
      {"250 then 2 misses 7, and 3 follows",
       {{1, 250, 10, 9}, {1, 2, 10, 9}, {1, 3, 10, 9}},
       1,
       3,
       2,
       7,
       2,
       0},
      {"10 then 12 misses 1", {{2, 10, 10, 9}, {2, 12, 10, 9}}, 2, 2, 2, 1, 2, 0},
      {"a first record numbered 7 is a gap of 7, taken", {{1, 7, 10, 9}}, 1, 1, 1, 7, 1, 0},
      {"a first record numbered 255 is taken", {{3, 255, 10, 9}}, 3, 1, 1, 255, 1, 0},
      {"a first record numbered 0 shows no gap", {{4, 0, 10, 9}}, 4, 1, 0, 0, 0, 0},
      {"a keep-alive keeps the sequence, uncounted",
       {{1, 0, 10, 9}, {1, 1, 0, 2}, {1, 2, 10, 9}},
       1,
       2,
       0,
       0,
       0,
       0},
      {"a keep-alive from unit 6 is remembered, no box",
       {{6, 3, 0, 2}, {6, 3, 10, 1}},
       1,
       0,
       0,
       0,
       0,
       0},
      {"unit 5 with data: a box each, nothing remembered",
       {{5, 0, 10, 3}, {5, 0, 10, 3}},
       1,
       0,
       0,
       0,
       0,
       2},
      {"unit 9 has no entry: never a duplicate",
       {{9, 0, 0, 2}, {9, 0, 10, 3}, {9, 0, 10, 3}},
       1,
       0,
       0,
       0,
       0,
       2},
      {"the time unit is counted", {{0, 0, 10, 9}, {0, 1, 10, 9}}, 0, 2, 0, 0, 0, 0},
      {"units keep their own sequences",
       {{1, 0, 10, 9}, {2, 0, 10, 9}, {1, 1, 10, 9}, {2, 1, 10, 9}},
       2,
       2,
       0,
       0,
       0,
       0},
  };
  for (const SequenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Counters, ModErrors and the boxes are cleared per case, so each checks only its own steps.
    monitor::ResetDataPackets();
    kvlink::Link.LinkStatistics.ModErrors = 0;
    h.dialogs.boxes.clear();
    for (const Step& s : c.steps) EXPECT_EQ(Handle(s.unit, s.sequence, s.n), s.want);
    EXPECT_EQ(DataPackets.UnitPackets[c.unit], c.packets);
    EXPECT_EQ(DataPackets.UnitGaps[c.unit], c.gaps);
    EXPECT_EQ(DataPackets.UnitLastGap[c.unit], c.lastGap);
    EXPECT_EQ(kvlink::Link.LinkStatistics.ModErrors, c.modErrors);
    EXPECT_EQ(h.dialogs.CountCaption("Mux ID Error"), c.warnings);
  }
}

TEST_F(DataPacketsTest, TheOutOfRangeBoxNamesTheUnitTwice) {
  Handle(7, 0, 4);
  ASSERT_EQ(h.dialogs.boxes.size(), 1u);
  // The unit number appears twice in the box text.
  EXPECT_EQ(h.dialogs.boxes[0].text, "\r\nSender Unit 7 7");
  EXPECT_EQ(h.dialogs.boxes[0].caption, "Mux ID Error");
}

TEST_F(DataPacketsTest, ALengthThatIsNoWholeRecordChangesNothing) {
  struct Case {
    const char* name;
    Bytes record;
    int32_t length;
  };
  const Bytes good = Record(1, 0, 10);
  // A record is 32 + n bytes and n at most 4096, so 31 is too short and 4129 is one past 4128.
  const Case cases[] = {
      {"shorter than a header and trailer", Bytes(31, 0), 31},
      {"n above the most the link takes", Bytes(4129, 0), 4129},
      {"n disagrees with the length", good, static_cast<int32_t>(good.size()) - 1},
      {"a negative length", good, -5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes record = c.record;
    EXPECT_EQ(
        monitor::HandleDataPacket(c.length, datafiles::kRecordingOff, recorded, record.data()),
        monitor::kRecordRefused);
    // A refused record is not swapped to host order.
    EXPECT_EQ(record, c.record) << "the header is left as it came";
    EXPECT_EQ(DataPackets.UnitPackets[1], 0u);
    EXPECT_EQ(DataPackets.UnitHeard[1], false);
  }
}

TEST_F(DataPacketsTest, CountersWrapAndResetLeavesTheSequence) {
  DataPackets.UnitPackets[1] = 0xFFFFFFFFu;
  kvlink::Link.LinkStatistics.ModErrors = 0xFFFFFFFFu;
  // Both counters wrap from 0xFFFFFFFF to 0 on the gap this record opens.
  EXPECT_EQ(Handle(1, 5, 10), 9);  // first record numbered 5: a gap
  EXPECT_EQ(DataPackets.UnitPackets[1], 0u);
  EXPECT_EQ(kvlink::Link.LinkStatistics.ModErrors, 0u);

  // Reset Counters clears packets, gaps and last gap but not ModErrors, and keeps the last
  // sequence number, so 6 after 5 shows no gap.
  h.main().BTResetCounters->UserClick();
  EXPECT_EQ(DataPackets.UnitGaps[1], 0u);
  EXPECT_EQ(DataPackets.UnitLastGap[1], 0u);
  EXPECT_EQ(kvlink::Link.LinkStatistics.ModErrors, 0u) << "Reset Counters leaves ModErrors";
  EXPECT_EQ(Handle(1, 6, 10), 9);
  EXPECT_EQ(DataPackets.UnitGaps[1], 0u) << "the next record in sequence shows no gap";
  EXPECT_EQ(DataPackets.UnitPackets[1], 1u);

  // The labels follow at the next second.
  h.Run(1000);
  EXPECT_EQ(h.main().LBUnit[1]->Caption(), "Unit 1: 1 \t0 \t0");
  EXPECT_EQ(h.main().LBUnit[2]->Caption(), "Unit 2: 0 \t0 \t0");
  EXPECT_EQ(h.main().LBTimeUnit->Caption(), "Time Unit: 0");
}

TEST_F(DataPacketsTest, TheHeaderIsTurnedToHostOrderInPlace) {
  const Bytes sent = Record(1, 0, 6);
  Bytes kept = sent;
  monitor::HandleDataPacket(static_cast<int32_t>(kept.size()), 0, recorded, kept.data());
  Bytes want = sent;
  // n at bytes 4 and 5, the time stamp at 6 to 9 and nine counts at 10 to 27 each have their bytes
  // reversed; bytes 0 to 3 stay.
  std::swap(want[4], want[5]);                               // n
  std::swap(want[6], want[9]), std::swap(want[7], want[8]);  // time stamp
  for (size_t c = 0; c < 9; ++c) std::swap(want[10 + 2 * c], want[11 + 2 * c]);
  EXPECT_EQ(kept, want);
}

TEST_F(DataPacketsTest, TheChosenChannelGoesToTheParsedFeed) {
  sim::DataRecord r;
  r.unit = 2;
  r.data = {'a', 'b', 'c', 'd', 'e', 'f', 'g'};
  r.n = 7;
  struct Case {
    const char* name;
    std::array<int16_t, 9> counts;
    int on, source, unit, channel;
    std::string want;  // empty: the feed is left as it was
  };
  // Offsets are the sum of the counts before the channel: counts {3, 4} put channel index 1 at
  // bytes 3 to 6, "defg". A channel ending past the n data bytes, like 3 + 5 > 7, is not fed.
  const Case cases[] = {
      {"channel 2 after channel 1", {3, 4}, 1, 0, 2, 1, "defg"},
      {"channel 1", {3, 4}, 1, 0, 2, 0, "abc"},
      {"channel 9", {0, 0, 0, 0, 0, 0, 0, 0, 7}, 1, 0, 2, 8, "abcdefg"},
      {"display off", {3, 4}, 0, 0, 2, 0, ""},
      {"another source", {3, 4}, 1, 1, 2, 0, ""},
      {"another unit", {3, 4}, 1, 0, 3, 0, ""},
      {"no channel chosen", {3, 4}, 1, 0, 2, -1, ""},
      {"an empty channel", {3, 0, 4}, 1, 0, 2, 1, ""},
      {"beyond the data", {3, 5}, 1, 0, 2, 1, ""},
      {"a negative count before it", {-1, 4}, 1, 0, 2, 1, ""},
  };
  uint8_t sequence = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& d = monitor::RawDisplay;
    d.RawDisplayOn = c.on;
    d.RawDisplaySource = c.source;
    d.RawDisplayUnit = c.unit;
    d.RawDisplayChannel = c.channel;
    // The count is cleared per case, so an empty want means the feed was left untouched.
    d.ParsedFeed.count = 0;
    r.counts = c.counts;
    // A new sequence number per case keeps records from being dropped as repeats.
    r.sequence = sequence++;
    EXPECT_EQ(Handle(Record(r)), 9) << "counted and handled whatever the counts";
    EXPECT_EQ(
        std::string(d.ParsedFeed.bytes.begin(), d.ParsedFeed.bytes.begin() + d.ParsedFeed.count),
        c.want);
  }
  EXPECT_EQ(DataPackets.UnitPackets[2], std::size(cases));
}

TEST_F(DataPacketsTest, LoggerOutputSlotsEachGetTheirChannel) {
  testsupport::Pty pty;
  testsupport::ComMapping com3(3, pty.SlavePath());
  kvlink::OpenPortWithSetup(1, 3, 6);
  ASSERT_TRUE(kvlink::IsPortOpen(1));
  auto& table = datafiles::PcPorts.PcPortTable;
  // Table channels start at 1: channel 2 with counts {2, 3} is the 3 bytes "123", while 0 and 10
  // match no channel.
  auto set = [&](int slot, int function, int unit, int channel) {
    table[slot].portFunction = function;
    table[slot].sourceUnit = unit;
    table[slot].sourceChannel = channel;
  };
  set(1, datafiles::kPortLoggerOutput, 1, 2);  // open, on a pty
  set(2, datafiles::kPortLoggerOutput, 1, 2);  // closed: counts only
  set(3, datafiles::kPortLoggerOutput, 2, 2);  // another unit
  set(4, datafiles::kPortMeterInput, 1, 2);    // not an output
  set(5, datafiles::kPortLoggerOutput, 1, 0);  // no such channel
  set(6, datafiles::kPortLoggerOutput, 1, 10);
  set(7, datafiles::kPortLoggerOutput, 0, 1);  // the time unit is never passed out

  sim::DataRecord r;
  r.unit = 1;
  r.data = {'x', 'y', '1', '2', '3'};
  r.n = 5;
  r.counts = {2, 3};
  EXPECT_EQ(Handle(Record(r)), 9);
  r.unit = 0;
  // The same record from the time unit reaches no slot.
  EXPECT_EQ(Handle(Record(r)), 9);

  EXPECT_EQ(table[1].outputBytes, 3);
  // A slot whose port is not open still counts the bytes it would have sent.
  EXPECT_EQ(table[2].outputBytes, 3);
  for (int slot : {3, 4, 5, 6, 7}) EXPECT_EQ(table[slot].outputBytes, 0) << slot;
  EXPECT_EQ(pty.ReadFor(3, 2000), (Bytes{'1', '2', '3'}));
}

TEST_F(DataPacketsTest, WhatIsRecordedByType) {
  const std::string path = h.folder + "/direct.arc";
  ASSERT_TRUE(datafiles::OpenArchiveStream(path, false, nullptr));
  struct Case {
    int type;
    int want;
    bool written;
  };
  // Only type 2 writes, returning 5; every other type here returns 9 and writes nothing.
  const Case cases[] = {{0, 9, false}, {2, 5, true}, {5, 9, false}, {6, 9, false}, {2, 5, true}};
  Bytes expected;
  uint8_t sequence = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Bytes record = Record(1, sequence++, 12);
    const int64_t before = recorded;
    EXPECT_EQ(monitor::HandleDataPacket(static_cast<int32_t>(record.size()), c.type, recorded,
                                        record.data()),
              c.want);
    // The record as the handler left it: header in host order.
    if (c.written) expected.insert(expected.end(), record.begin(), record.end());
    // Each write adds 32 + 12 = 44 bytes to the total.
    EXPECT_EQ(recorded - before, c.written ? 44 : 0);
  }
  datafiles::CloseArchiveStream();
  std::ifstream in(path, std::ios::binary);
  const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(file, expected) << "host-order headers, data and #### as received";
}

// The monitor records through whatever sink is connected: each record under a recording
// once, in host order with the recording type, and the sink's answer decides the result.
TEST_F(DataPacketsTest, ARecordReachesTheConnectedSinkOnlyUnderARecording) {
  struct Call {
    int32_t type;
    Bytes record;
  };
  std::vector<Call> calls;
  bool keep = true;
  monitor::SetRecordSink([&](int32_t type, std::span<const uint8_t> record) {
    calls.push_back({type, Bytes(record.begin(), record.end())});
    return keep;
  });
  struct Case {
    int type;
    bool kept;
    int want;
  };
  using namespace datafiles;
  const Case cases[] = {
      {kRecordingOff, true, monitor::kRecordNotRecorded},
      {kRecordingContinuous, true, monitor::kRecordWrittenContinuous},
      {kRecordingContinuous, false, monitor::kRecordContinuousFailed},
      {kRecordingOneHour, true, monitor::kRecordWrittenTimed},
      {kRecordingOneDay, false, monitor::kRecordTimedFailed},
      {kRecordingReplay, true, monitor::kRecordNotRecorded},
      {kRecordingReplayLoop, true, monitor::kRecordNotRecorded},
  };
  uint8_t sequence = 0;
  // The sink is called once per record only under a recording, with that recording's type and the
  // header already in host order; when it refuses, the result is the failed code and `recorded`
  // does not grow.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << (c.kept ? ", kept" : ", refused"));
    calls.clear();
    keep = c.kept;
    Bytes record = Record(1, sequence++, 12);
    const int64_t before = recorded;
    EXPECT_EQ(Handle(record, c.type), c.want);
    const bool recording = c.want != monitor::kRecordNotRecorded;
    ASSERT_EQ(calls.size(), recording ? 1u : 0u);
    if (recording) {
      EXPECT_EQ(calls[0].type, c.type);
      Bytes hostOrder = record;
      monitor::SwapArchiveHeader(hostOrder);
      EXPECT_EQ(calls[0].record, hostOrder);
    }
    EXPECT_EQ(recorded - before, recording && c.kept ? 44 : 0);
  }
  // With none connected, a recording keeps nothing.
  monitor::SetRecordSink(nullptr);
  // With no sink, a continuous recording fails rather than being skipped.
  EXPECT_EQ(Handle(1, sequence++, 8, kRecordingContinuous), monitor::kRecordContinuousFailed);
}

TEST_F(DataPacketsTest, NoStreamIsAFailedWrite) {
  // No archive stream is open, so both recordings fail and keep nothing, yet both records are
  // still counted.
  EXPECT_EQ(Handle(1, 0, 8, datafiles::kRecordingContinuous), monitor::kRecordContinuousFailed);
  EXPECT_EQ(Handle(1, 1, 8, datafiles::kRecordingOneHour), monitor::kRecordTimedFailed);
  EXPECT_EQ(recorded, 0);
  EXPECT_EQ(DataPackets.UnitPackets[1], 2u) << "still counted";
}

}  // namespace
