// The road of a data record, end to end: the simulated logger streams records over a
// real pty, the program reads them in its timer ticks, counts them on the Real Time
// Data page and records them through the Recording page's buttons.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "datafiles/Recording.h"
#include "forms/Statistics.h"
#include "link/HostClock.h"
#include "link/SerialFormats.h"
#include "sim/SimLogger.h"
#include "support/AppHarness.h"
#include "support/ArchiveFile.h"
#include "support/LoggerSession.h"

namespace {

using Bytes = std::vector<uint8_t>;
using testsupport::AppHarness;

constexpr int64_t kStartMs = 1175781789000;  // 2007-04-05 14:03:09 UTC

using testsupport::ReadFileBytes;

class DataRoad : public ::testing::Test {
 protected:
  explicit DataRoad(int64_t startMs = kStartMs)
      : h("UTC", startMs), sim(h.clock, Options()), com1(1, sim.SlavePath()) {
    h.between = [this] { sim.Service(); };
    main().LoggerPortCB->UserChoose(1);
    main().LoggerSetupCB->UserChoose(kvlink::kFormat115200);
    main().HostPortStats->UserClick();
  }
  static sim::SimOptions Options() {
    sim::SimOptions o;
    o.baud = 115200;
    o.statusIntervalMs = 0;
    return o;
  }
  forms::TForm1& main() { return h.main(); }
  forms::TStatsForm& stats() { return static_cast<forms::TStatsForm&>(h.form("TStatsForm")); }

  // Streams for `ms`, stops, and lets the program take what is still on its way.
  void Stream(const sim::DataStream& stream, const sim::DataFaults& faults, int64_t ms) {
    sim.StartData(stream, faults);
    h.Run(ms);
    sim.StopData();
    h.Run(1500);
  }
  static sim::DataStream Units(std::vector<uint8_t> units, int bytes = 60) {
    sim::DataStream s;
    s.units = std::move(units);
    s.intervalMs = 50;
    s.dataBytes = bytes;
    return s;
  }
  // Every record sent, once, as an archive holds it.
  Bytes SentArchived() const { return testsupport::SentAsArchived(sim); }
  size_t Sent(uint8_t unit) const {
    size_t n = 0;
    for (const sim::SentRecord& r : sim.DataLog()) n += r.unit == unit && !r.repeat;
    return n;
  }
  std::string UnitLine(int unit, size_t packets, int gaps, int lastGap) {
    return "Unit " + std::to_string(unit) + ": " + std::to_string(packets) + " \t" +
           std::to_string(gaps) + " \t" + std::to_string(lastGap);
  }

  AppHarness h;
  sim::SimLogger sim;
  testsupport::ComMapping com1;
};

TEST_F(DataRoad, RecordsOfUnitsOneToFourAreCountedAndResetCountersClearsThem) {
  Stream(Units({1, 2, 3, 4}), {}, 3000);
  for (int u = 1; u <= 4; ++u) {
    ASSERT_GT(Sent(static_cast<uint8_t>(u)), 20u);
    EXPECT_EQ(main().LBUnit[u]->Caption(), UnitLine(u, Sent(static_cast<uint8_t>(u)), 0, 0));
  }
  EXPECT_EQ(stats().SFLB[6]->Caption(), "Mod Errors:  0");

  main().BTResetCounters->UserClick();
  h.Run(1000);
  for (int u = 1; u <= 4; ++u) EXPECT_EQ(main().LBUnit[u]->Caption(), UnitLine(u, 0, 0, 0));
  EXPECT_EQ(main().LBTimeUnit->Caption(), "Time Unit: 0");
}

TEST_F(DataRoad, AContinuousRecordingHoldsExactlyTheRecordsSent) {
  struct Case {
    const char* name;
    sim::DataFaults faults;
    int gaps;     // on Mod Errors and the unit's line
    int lastGap;  // 0: none expected
  };
  sim::DataFaults skips;
  skips.skipEvery = 10;
  skips.skipBy = 2;
  sim::DataFaults repeats;
  repeats.repeatEvery = 4;
  sim::DataFaults first255;
  first255.firstIs255 = true;
  const Case cases[] = {
      {"in sequence", {}, 0, 0},
      {"skipped numbers: counted, their records kept", skips, -1, 2},
      {"a repeated record is dropped", repeats, 0, 0},
      {"a first record numbered 255 is recorded", first255, 1, 255},
  };
  int modErrors = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = h.folder + "/" + std::to_string(modErrors) + c.name[0] + ".arc";
    sim.ClearDataLog();
    h.dialogs.QueueFile(path);
    main().BTRecordArchive->UserClick();
    // Each case a unit of its own, so that each starts its sequence afresh.
    const auto unit = static_cast<uint8_t>(&c - cases + 1);
    main().BTResetCounters->UserClick();
    Stream(Units({unit}, 100), c.faults, 2000);
    main().BTStopRecord->UserClick();

    const size_t sent = Sent(unit);
    const int gaps = c.gaps >= 0 ? c.gaps : static_cast<int>((sent - 1) / 10);
    modErrors += gaps;
    EXPECT_EQ(ReadFileBytes(path), SentArchived());
    EXPECT_EQ(main().LBUnit[unit]->Caption(), UnitLine(unit, sent, gaps, c.lastGap));
    EXPECT_EQ(stats().SFLB[6]->Caption(), "Mod Errors:  " + std::to_string(modErrors));
  }
}

// The parsed display shows the chosen channel of the chosen unit's records, and nothing
// of the other units'.
TEST_F(DataRoad, TheParsedDisplayShowsTheChosenUnitsChannel) {
  main().RawSourceCB->UserChoose(0);  // 'Parsed Data'
  main().RawPortCB->UserChoose(1);    // 'Display Port 2'
  ASSERT_EQ(main().RawMuxIDUD->Position(), 2);
  main().BTDisplayRaw->UserClick();
  sim::DataStream s = Units({2, 3}, 20);
  s.layout = {0, 20, 0, 0, 0, 0, 0, 0, 0};  // the whole line on channel 2, CR LF last
  Stream(s, {}, 1000);
  std::string shown;
  for (const std::string& line : main().Memo1->Lines()) shown += line;
  ASSERT_GT(Sent(2), 5u);
  for (unsigned k = 1; k + 1 < Sent(2); ++k) {
    char text[16];
    std::snprintf(text, sizeof text, "$SIM,%03u,2", k);
    EXPECT_NE(shown.find(text), std::string::npos) << text << " in \"" << shown << "\"";
  }
  EXPECT_EQ(shown.find(",3"), std::string::npos);
}

class TimedDataRoad : public DataRoad {
 protected:
  TimedDataRoad() : DataRoad(1175788785000) {}  // 2007-04-05 15:59:45 UTC
};

TEST_F(TimedDataRoad, OneHourAndOneDayFilesChangeAfterTheFirstMinuteChangeOfANewHour) {
  struct Case {
    const char* name;
    toolkit::Button* button;
    const char* before;
    const char* after;
  };
  const std::string base = h.folder + "/arc";
  // A one-hour recording across 16:00, then a one-day one across midnight.
  h.dialogs.QueueFile(base);
  main().BTRecord1Hour->UserClick();
  sim.StartData(Units({1}), {});
  const auto& t = kvlink::HostClock.HostDateTime;
  ASSERT_TRUE(h.RunUntil([&] { return t.hour == 16 && t.minute == 0 && t.second == 20; }, 60000));
  sim.StopData();
  h.Run(1500);
  main().BTStopRecord->UserClick();
  const Bytes first = ReadFileBytes(base + "07_095.015");
  const Bytes second = ReadFileBytes(base + "07_095.016");
  EXPECT_FALSE(first.empty());
  EXPECT_FALSE(second.empty());
  Bytes both = first;
  both.insert(both.end(), second.begin(), second.end());
  EXPECT_EQ(both, SentArchived()) << "every record in one file or the other, in order";

  // Midnight of the same day, for the one-day files.
  sim.ClearDataLog();
  h.clock.Set(1175817585000);  // 2007-04-05 23:59:45 UTC
  h.Run(5);
  h.dialogs.QueueFile(base);
  main().BTRecord1Day->UserClick();
  sim.StartData(Units({2}), {});
  ASSERT_TRUE(h.RunUntil([&] { return t.hour == 0 && t.minute == 0 && t.second == 20; }, 60000));
  sim.StopData();
  h.Run(1500);
  main().BTStopRecord->UserClick();
  Bytes days = ReadFileBytes(base + "07.095");
  const Bytes next = ReadFileBytes(base + "07.096");
  EXPECT_FALSE(next.empty());
  days.insert(days.end(), next.begin(), next.end());
  EXPECT_EQ(days, SentArchived());
}

}  // namespace
