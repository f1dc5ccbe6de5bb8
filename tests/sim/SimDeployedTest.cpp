// The deployed logger that kvlogger-sim is by default: its status, its setup, the
// instruments' stream while it samples in Real Time Mode, and its runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "sim/CommandParser.h"
#include "sim/SimDeployed.h"
#include "sim/SimLoggerFixture.h"
#include "sim/SimRuns.h"
#include "sim/SimSetup.h"

namespace {

using simtest::Bytes;
using simtest::FindPackets;
using simtest::Le16;

int Be16(const Bytes& p, size_t at) {
  // Unsigned, unlike a sign-extended read, so n up to 65535 stays positive.
  return p.at(at) << 8 | p.at(at + 1);
}

struct Record {
  int unit = 0;
  int sequence = 0;
  std::vector<std::string> channels;  // 1..9
};

// Every data packet in the stream with a good checksum, its channels split by the counts;
// a record whose counts do not add up to n fails the test.
std::vector<Record> DataRecords(const Bytes& stream) {
  std::vector<Record> out;
  // Scans byte by byte for 08 08 with room for at least the 36-byte frame. A chance 08 08 inside
  // data is passed over when its n runs past the end or its checksum fails.
  for (size_t at = 0; at + 36 <= stream.size(); ++at) {
    if (stream[at] != 8 || stream[at + 1] != 8) continue;
    const size_t n = static_cast<size_t>(Be16(stream, at + 6));
    if (at + n + 36 > stream.size()) continue;
    // SumOf covers the n + 34 bytes before the checksum, which is read low byte first.
    if (simtest::SumOf(&stream[at], n + 34) != (stream[at + n + 34] | stream[at + n + 35] << 8))
      continue;
    Record r;
    r.unit = stream[at + 4];
    r.sequence = stream[at + 5];
    // Channel data begins at offset 30 and follows the counts in order, channel 1 first.
    size_t from = at + 30, total = 0;
    for (size_t c = 0; c < 9; ++c) {
      const size_t count = static_cast<size_t>(Be16(stream, at + 12 + 2 * c));
      r.channels.emplace_back(stream.begin() + from, stream.begin() + from + count);
      from += count;
      total += count;
    }
    // The nine counts must add up to n, so a record whose counts overrun the data fails here.
    EXPECT_EQ(total, n);
    out.push_back(r);
    // Together with the loop's ++at this moves past the whole packet: n + 36 bytes.
    at += n + 35;
  }
  return out;
}

// A whole NMEA sentence: "$", its body, "*" and the XOR of the body in hex, CR LF.
bool NmeaChecksumHolds(const std::string& line) {
  const size_t star = line.find('*');
  // line.empty() is checked first so that line[0] is never read on an empty string.
  if (line.empty() || line[0] != '$' || star == std::string::npos || !line.ends_with("\r\n"))
    return false;
  unsigned sum = 0;
  for (size_t k = 1; k < star; ++k) sum ^= static_cast<unsigned char>(line[k]);
  char hex[3];
  // Two uppercase hex digits, the same form Nmea writes, so "*41" and "*41" compare equal as
  // strings.
  std::snprintf(hex, sizeof hex, "%02X", sum);
  return line.substr(star + 1) == std::string(hex) + "\r\n";
}

class DeployedLoggerTest : public simtest::SimLoggerTest {
 protected:
  void StartDeployed() {
    Start(simtest::Options(9600, 1000));
    // MakeDeployed runs after Start, because it needs the started logger that sim_ points to.
    sim::MakeDeployed(*sim_);
  }
  // Every command here is sent with both arguments 0.
  void Command(uint8_t code) { HostSends(sim::EncodeCommand(code, 0, 0)); }
};

TEST_F(DeployedLoggerTest, ReportsItsPortsAndHasInstrumentsOnSome) {
  StartDeployed();
  const auto statuses = Statuses(Run(1100));
  ASSERT_FALSE(statuses.empty());
  // The status offsets 22, 24 and 26 hold the serial, analog and pump masks.
  EXPECT_EQ(Le16(statuses.back(), 22), 0x00FF);  // serial ports 1..8
  EXPECT_EQ(Le16(statuses.back(), 24), 0x007F);  // analog inputs A1..A7
  EXPECT_EQ(Le16(statuses.back(), 26), 0x000F);  // pumps 1..4

  Command(sim::kCmdGetSetup);
  const auto setups = FindPackets(Run(500), 1, 192);
  ASSERT_EQ(setups.size(), 1u);
  const sim::SetupFields setup = sim::DecodeSetup(setups[0].bytes);
  EXPECT_EQ(setup.mode, 2);  // Real Time Mode
  EXPECT_EQ(setup.portType, (std::array<int16_t, 9>{0, 9, 6, 3, 7, 0, 0, 0, 0}));
  EXPECT_EQ(setup.baud[0], 9600);
  EXPECT_EQ(setup.baud[2], 4800);
  // The pump port is on: baud 0 with 7 data bits.
  EXPECT_EQ(setup.baud[4], 0);
  EXPECT_EQ(setup.dataBits[4], 7);
  EXPECT_EQ(setup.analogState[1], 1);
  EXPECT_EQ(setup.pumpState[0], 1);
}

TEST_F(DeployedLoggerTest, StreamsTheInstrumentsLinesWhileItSamples) {
  StartDeployed();
  // Two seconds in Standby cover two record intervals with no record.
  EXPECT_TRUE(DataRecords(Run(2000)).empty()) << "a logger in standby streams nothing";

  Command(sim::kCmdBeginSample);
  const Bytes got = Run(3500);
  const std::vector<Record> records = DataRecords(got);
  // 3500 ms of sampling at one record a second gives at least three records.
  ASSERT_GE(records.size(), 3u);
  for (size_t k = 0; k < records.size(); ++k) {
    SCOPED_TRACE(k);
    const Record& r = records[k];
    EXPECT_EQ(r.unit, 2);  // its logger ID
    // The unit is used for the first time here, so its sequence starts at 0.
    EXPECT_EQ(r.sequence, static_cast<int>(k));
    // The CTD temperature is -1.2 + 0.35 * sin(...), at most -0.85, so the line always has a '-'.
    EXPECT_NE(r.channels[0].find('-'), std::string::npos) << r.channels[0];
    EXPECT_TRUE(r.channels[0].ends_with("\r\n"));
    EXPECT_TRUE(r.channels[1].starts_with("$GPGGA,")) << r.channels[1];
    EXPECT_TRUE(NmeaChecksumHolds(r.channels[1])) << r.channels[1];
    for (size_t c = 3; c < 9; ++c) EXPECT_EQ(r.channels[c], "");
  }
  // Port 3's instrument speaks every other record.
  EXPECT_TRUE(records[0].channels[2].starts_with("[FLNTU 4521] chl=(")) << records[0].channels[2];
  EXPECT_TRUE(records[0].channels[2].ends_with(") {ok}   \r\n")) << records[0].channels[2];
  EXPECT_EQ(records[1].channels[2], "");

  const auto statuses = Statuses(got);
  ASSERT_FALSE(statuses.empty());
  const Bytes& last = statuses.back();
  EXPECT_EQ(Le16(last, 4), sim::kStateSampling);
  // Port rates sit at 28 + 2 * port. The instrument ports 1..3 are nonzero, and the pump on port 4
  // sends no lines, so it reads 0.
  for (int port = 1; port <= 3; ++port) EXPECT_GT(Le16(last, 28 + 2 * port), 0) << port;
  EXPECT_EQ(Le16(last, 28 + 2 * 4), 0);
  // Port p's file size is the 32-bit word at 72 + 4 * p.
  EXPECT_GT(simtest::Le32(last, 72 + 4 * 1), 0) << "port 1's file grows";

  Command(sim::kCmdStop);
  const Bytes after = Run(2500);
  EXPECT_TRUE(DataRecords(after).empty());
  EXPECT_EQ(Le16(Statuses(after).back(), 4), sim::kStateStandby);
  // Leaving Sampling zeroes the rates.
  EXPECT_EQ(Le16(Statuses(after).back(), 28 + 2 * 1), 0);

  // Sampling again goes on with the next sequence numbers.
  Command(sim::kCmdBeginSample);
  const std::vector<Record> again = DataRecords(Run(1500));
  ASSERT_FALSE(again.empty());
  // SimData keeps the unit's next sequence through Stop and Start, so the new stream goes on from
  // the last number sent.
  EXPECT_EQ(again[0].sequence, records.back().sequence + 1);
}

TEST_F(DeployedLoggerTest, StreamsOnlyInRealTimeModeAndStopsOnAStopText) {
  StartDeployed();
  sim::SetupFields moored = sim::DeployedModel(9600).setup;
  moored.mode = 1;
  HostSends(sim::EncodeSetup(moored));
  Command(sim::kCmdBeginSample);
  // Mode 1 fails the Real Time Mode condition of the service step, so even a Sampling logger
  // starts no stream.
  EXPECT_TRUE(DataRecords(Run(2500)).empty()) << "a moored logger stores, it does not stream";

  // Back in Real Time Mode, the logger still sampling: the stream runs.
  HostSends(sim::EncodeSetup(sim::DeployedModel(9600).setup));
  EXPECT_FALSE(DataRecords(Run(1500)).empty());
  HostSends(Bytes(sim::kStopText7E1.begin(), sim::kStopText7E1.end()));
  // The 100 ms run lets the stop text take effect and reads off anything sent before it, so the
  // next window sees only what follows.
  Run(100);
  EXPECT_TRUE(DataRecords(Run(2000)).empty());
}

TEST_F(DeployedLoggerTest, ResetToDefaultsBringsBackTheDeployedSetup) {
  StartDeployed();
  sim::SetupFields other = sim::DeployedModel(9600).setup;
  // Clearing the port types makes a setup that differs from the deployed one, so the reset has
  // something to undo.
  other.portType = {};
  HostSends(sim::EncodeSetup(other));
  Command(sim::kCmdResetToDefaults);
  EXPECT_EQ(sim_->Model().setup, sim::DeployedModel(9600).setup);
}

TEST_F(DeployedLoggerTest, HoldsThreeRunsOfTheInstruments) {
  StartDeployed();
  sim::SimRuns runs(*sim_, clock_);
  runs.SetRuns(sim::DeployedRuns(static_cast<int32_t>(sim_->LoggerClock())));
  Command(sim::kCmdSendDirectory);
  // One directory entry per run. Offsets 2, 4, 48 and 52 hold its run number, mode, start time and
  // file size.
  const auto entries = FindPackets(Run(500), 5, 64);
  ASSERT_EQ(entries.size(), 3u);
  for (size_t k = 0; k < entries.size(); ++k) {
    SCOPED_TRACE(k);
    const Bytes& e = entries[k].bytes;
    EXPECT_EQ(Le16(e, 2), static_cast<int>(k + 1));
    // The three plans use modes 1, 0 and 1, never 2.
    EXPECT_NE(Le16(e, 4), 2) << "a run's mode is a logging mode, not real time";
    EXPECT_LT(simtest::Le32(e, 48), static_cast<int32_t>(sim_->LoggerClock()));
    const sim::SimRun& run = runs.Runs()[k];
    EXPECT_EQ(static_cast<size_t>(simtest::Le32(e, 52)), run.file.size());

    // The run file: records back to back, a summary first, the instruments' records.
    std::vector<int> types;
    size_t at = 0;
    std::string text;
    // Each record is a 16-bit little-endian size and type followed by size bytes. The walk must
    // use up the file exactly, with no partial record at the end.
    while (at + 4 <= run.file.size()) {
      const int size = Le16(run.file, at);
      const int type = Le16(run.file, at + 2);
      ASSERT_TRUE(size >= 1 && size <= 2080 && type >= 1 && type <= 26) << at;
      types.push_back(type);
      text.append(run.file.begin() + at + 4, run.file.begin() + at + 4 + size);
      at += 4 + static_cast<size_t>(size);
    }
    EXPECT_EQ(at, run.file.size());
    ASSERT_FALSE(types.empty());
    // The summary comes first as type 11. Each run has 40 or more records, so more than ten of
    // type 23 are expected.
    EXPECT_EQ(types.front(), 11);
    EXPECT_GT(std::count(types.begin(), types.end(), 23), 10);
    EXPECT_NE(text.find("$GPGGA,"), std::string::npos);
  }
}

}  // namespace
