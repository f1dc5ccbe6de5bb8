// The directory entry and upload block codecs against the simulated logger's own
// encoder, the run list's line piece by piece, and the upload's small sums.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datafiles/DirectoryEntryRecord.h"
#include "datafiles/RunDirectory.h"
#include "datafiles/Upload.h"
#include "datafiles/UploadBlockRecord.h"
#include "sim/SimRuns.h"

namespace {

using datafiles::DirectoryEntry;

// 2007-04-05 14:03:12 on the logger's clock.
constexpr int32_t kWorkedStart = 1175781792;

// The run whose whole line TheWorkedExample pins; every other test copies it and changes only the
// fields under test, so the columns it leaves alone keep these values. Traced: mode 1 is MOOR,
// 12100 mV is 12.1, 123456 / 1024 = 120 K, ports 1 and 3 of type 1 are Serial 1 3, port 4 of type
// 7 is S4, channel 2 in state 2 is A2, and pump entry 0 set to 1 is pump 1.
sim::SimRun WorkedRun() {
  sim::SimRun r;
  r.runNumber = 5;
  r.mode = 1;
  r.startTime = kWorkedStart;
  r.startMillivolts = 12100;
  r.endMillivolts = 11800;
  r.listedSize = 123456;
  r.portTypes = {0, 1, 0, 1, 7, -1, 0, 0, 0};
  r.analogStates = {0, 1, 2, 0, 0, 0, 0, 0};
  r.pumps = {1, 0, 0, 0};
  return r;
}

// Round trip through the simulator's encoder and the decoder under test; the optional is
// dereferenced unchecked, so only runs that encode to a whole entry are passed.
DirectoryEntry Decoded(const sim::SimRun& r) {
  return *datafiles::DecodeDirectoryEntry(sim::EncodeDirectoryEntry(r));
}

// Values at the edges of each field's type show that signs and widths survive the round trip, not
// only the usual values.
TEST(DirectoryEntryRecord, DecodesEveryFieldTheSimulatorWrites) {
  sim::SimRun r = WorkedRun();
  r.runNumber = -3;
  r.mode = 12;
  r.startTime = -86400;
  r.listedSize = 0xFFFFFFF0u;
  r.startMillivolts = -1;
  r.endMillivolts = 32767;
  r.portTypes = {9, 1, 2, 3, 4, 5, 6, 7, -1};
  r.analogStates = {8, 1, 2, 0, 1, 2, 0, 1};
  r.pumps = {1, 0, 1, -1};
  const DirectoryEntry e = Decoded(r);
  EXPECT_EQ(e.runNumber, -3);
  EXPECT_EQ(e.mode, 12);
  EXPECT_EQ(e.startTime, -86400);
  EXPECT_EQ(e.size, 0xFFFFFFF0u);
  EXPECT_EQ(e.startMillivolts, -1);
  EXPECT_EQ(e.endMillivolts, 32767);
  EXPECT_EQ(e.portTypes, r.portTypes);
  EXPECT_EQ(e.analogStates, r.analogStates);
  EXPECT_EQ(e.pumps, r.pumps);
}

// The resize is cumulative and pads with zeros, so after the first pass the bytes are all zero and
// only the length is tested; 63 and 65 bytes, either side of a whole entry, are both refused.
TEST(DirectoryEntryRecord, OnlyAWholeEntryDecodes) {
  std::vector<uint8_t> bytes = sim::EncodeDirectoryEntry(WorkedRun());
  for (size_t size : {0ul, 63ul, 65ul}) {
    bytes.resize(size, 0);
    EXPECT_FALSE(datafiles::DecodeDirectoryEntry(bytes)) << size;
  }
}

// The other RunListLine tests cut columns from this 105-character line with substr, so a change to
// any column's width moves their offsets too.
TEST(RunListLine, TheWorkedExample) {
  const std::string line = datafiles::RunListLine(Decoded(WorkedRun()));
  EXPECT_EQ(line,
            " 005     MOOR     04/05/07  14:03:12   12.1   11.8          120 K  Serial: 1 3  "
            "Analog: 1  Pumps: 1 S4 A2");
  EXPECT_EQ(line.size(), 105u);
}

// Column 8, seven characters wide, holds the mode: 0 to 13 have names except 2, and 2, 14, -1 and
// -32768 all read ERR.
TEST(RunListLine, EachModeHasItsSevenCharacters) {
  struct Case {
    int16_t mode;
    const char* text;
  };
  for (const Case c :
       {Case{0, " PROF  "}, Case{1, " MOOR  "}, Case{2, " ERR   "}, Case{3, " ANLG  "},
        Case{4, " Port1 "}, Case{5, " Port2 "}, Case{6, " Port3 "}, Case{7, " Port4 "},
        Case{8, " Port5 "}, Case{9, " Port6 "}, Case{10, " Port7 "}, Case{11, " Port8 "},
        Case{12, " POLL  "}, Case{13, " NONE  "}, Case{14, " ERR   "}, Case{-1, " ERR   "},
        Case{-32768, " ERR   "}}) {
    sim::SimRun r = WorkedRun();
    r.mode = c.mode;
    EXPECT_EQ(datafiles::RunListLine(Decoded(r)).substr(8, 7), c.text) << c.mode;
  }
}

// Columns 51 to 64 hold the size: below 1024 it is plain bytes; from 1024 it is size / 1024
// rounded down with a K, so 2047 gives 1 K and 0xFFFFFFFF gives 4194303 K.
TEST(RunListLine, SizesBelow1024InBytesElseInWholeK) {
  struct Case {
    uint32_t size;
    const char* text;
  };
  for (const Case c : {Case{0, "           0  "}, Case{1023, "        1023  "},
                       Case{1024, "           1 K"}, Case{2047, "           1 K"},
                       Case{0x80000000u, "     2097152 K"}, Case{0xFFFFFFFFu, "     4194303 K"}}) {
    sim::SimRun r = WorkedRun();
    r.listedSize = c.size;
    const std::string line = datafiles::RunListLine(Decoded(r));
    EXPECT_EQ(line.substr(51, 14), c.text) << c.size;
  }
}

// From column 65 on. Ports of type 7 are listed as S<n> after the pump numbers, and types 1, 2, 3
// and 8 under Serial. Channels in state 1 go under Analog and state 2 as A<n>. A pump entry of 1
// shows as its index plus one; zero, negative and other values list nothing.
TEST(RunListLine, PortsChannelsAndPumpsEachInTheirPlace) {
  struct Case {
    std::array<int16_t, 9> ports;
    std::array<int16_t, 8> analog;
    std::array<int16_t, 4> pumps;
    const char* tail;
  };
  const Case cases[] = {
      {{}, {}, {}, "  Serial:  Analog:  Pumps:"},
      // Entry 0 of ports and channels is never read.
      {{1, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0}, {}, "  Serial:  Analog:  Pumps:"},
      {{0, 2, -1, 0, 7, 3, 0, 0, 8}, {}, {}, "  Serial: 1 5 8  Analog:  Pumps: S4"},
      {{}, {0, 1, 2, 1, 3, -1, 2, 1}, {}, "  Serial:  Analog: 1 3 7  Pumps: A2 A6"},
      {{0, 7, 0, 0, 0, 0, 0, 0, 7},
       {0, 2, 0, 0, 0, 0, 0, 0},
       {0, 1, 2, 1},
       "  Serial:  Analog:  Pumps: 2 4 S1 S8 A1"},
  };
  for (const Case& c : cases) {
    sim::SimRun r = WorkedRun();
    r.portTypes = c.ports;
    r.analogStates = c.analog;
    r.pumps = c.pumps;
    const std::string line = datafiles::RunListLine(Decoded(r));
    EXPECT_EQ(line.substr(65), c.tail);
  }
}

// The run number is zero-padded to three characters, sign included (-7 gives -07), and 1234 widens
// it, shifting the rest by one. Start 0 is 01/01/70 00:00:00 with no offset, and millivolts become
// volts to one decimal (10050 gives 10.1).
TEST(RunListLine, RunNumbersStartTimesAndVoltages) {
  struct Case {
    int16_t run;
    int32_t start;
    int16_t startMv, endMv;
    const char* head;  // up to the size
  };
  for (const Case c : {
           Case{0, 0, 0, 0, " 000     MOOR     01/01/70  00:00:00    0.0    0.0 "},
           Case{1234, 86399, 9999, 10050, " 1234     MOOR     01/01/70  23:59:59   10.0   10.1 "},
           Case{-7, -1, -1500, 32767, " -07     MOOR     12/31/69  23:59:59   -1.5   32.8 "},
       }) {
    sim::SimRun r = WorkedRun();
    r.runNumber = c.run;
    r.startTime = c.start;
    r.startMillivolts = c.startMv;
    r.endMillivolts = c.endMv;
    const std::string line = datafiles::RunListLine(Decoded(r));
    const std::string head = c.head;
    EXPECT_EQ(line.substr(0, head.size()), head);
  }
}

// The decoded data is always the full 1026 bytes whatever the count; HasData holds for counts 1 to
// 1026, IsEnd only for 0, and -1, 1027 and -32768 are neither. Block 65535 shows the number is
// read unsigned.
TEST(UploadBlockRecord, DecodesNumberCountAndData) {
  std::vector<uint8_t> data(1026);
  for (size_t k = 0; k < data.size(); ++k) data[k] = static_cast<uint8_t>(k * 7);
  struct Case {
    uint16_t number;
    int16_t count;
    bool hasData, isEnd;
  };
  for (const Case c :
       {Case{1, 1026, true, false}, Case{65535, 1, true, false}, Case{7, 0, false, true},
        Case{8, -1, false, false}, Case{9, 1027, false, false}, Case{10, -32768, false, false}}) {
    const auto bytes = sim::EncodeUploadBlock(c.number, c.count, data.data(), data.size());
    const auto b = datafiles::DecodeUploadBlock(bytes);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->blockNumber, c.number);
    EXPECT_EQ(b->count, c.count);
    EXPECT_EQ(b->HasData(), c.hasData) << c.count;
    EXPECT_EQ(b->IsEnd(), c.isEnd) << c.count;
    ASSERT_EQ(b->data.size(), 1026u);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), b->data.begin()));
  }
  std::vector<uint8_t> shortBlock(1035);
  EXPECT_FALSE(datafiles::DecodeUploadBlock(shortBlock));
}

// The divisor is the smallest power of ten that brings expected / divisor, in integer division, to
// 3200 or under: 32009 / 10 = 3200 still fits, 32010 needs 100, and 0xFFFFFFFF needs 10000000 for
// 429.
TEST(Upload, ProgressDivisorKeepsTheBarAtMost3200) {
  struct Case {
    uint32_t expected, divisor;
  };
  for (const Case c : {Case{0, 1}, Case{3200, 1}, Case{3201, 10}, Case{32000, 10}, Case{32009, 10},
                       Case{32010, 100}, Case{1000000, 1000}, Case{0xFFFFFFFFu, 10000000}}) {
    EXPECT_EQ(datafiles::ProgressDivisor(c.expected), c.divisor) << c.expected;
    EXPECT_LE(c.expected / c.divisor, 3200u);
  }
}

// Each value is 4500 plus 10360000 / baud rounded down: 115200 gives 89 + 4500 = 4589, and 600
// gives 17266 + 4500 = 21766.
TEST(Upload, ACancelWaitsOneBlockTimeAndAMargin) {
  EXPECT_EQ(datafiles::StallMilliseconds(115200), 4589);
  EXPECT_EQ(datafiles::StallMilliseconds(9600), 5579);
  EXPECT_EQ(datafiles::StallMilliseconds(600), 21766);
}

}  // namespace
