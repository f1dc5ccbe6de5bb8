// Replay of recorded archives through the windows: the records come back through the
// display path as the logger sent them, paced by the speed, once or in a loop, and a
// damaged file ends the replay without harm.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datafiles/ExtractRunFile.h"
#include "datafiles/Recording.h"
#include "datafiles/Replay.h"
#include "monitor/DataPackets.h"
#include "monitor/RawDisplay.h"
#include "support/AppHarness.h"
#include "support/ArchiveFile.h"
#include "support/Packets.h"
#include "support/RunFileBuilder.h"

namespace {

using testsupport::AppHarness;
using Bytes = std::vector<uint8_t>;
using datafiles::Recording;

using testsupport::ArchivedTextRecord;
using testsupport::Concat;

// Unit 1's records 0..count-1, each a line "line k".
Bytes Archive(int count) {
  testsupport::ArchiveFileBuilder file;
  for (int k = 0; k < count; ++k)
    file.Text(1, static_cast<uint8_t>(k), "line " + std::to_string(k) + "\r\n");
  return file.bytes();
}

class Replay : public ::testing::Test {
 protected:
  Replay() : h("UTC") {
    // The parsed display shows unit 1's channel 1.
    monitor::RawDisplay.RawDisplayOn = 1;
    monitor::RawDisplay.RawDisplaySource = monitor::kSourceParsed;
    monitor::RawDisplay.RawDisplayUnit = 1;
    monitor::RawDisplay.RawDisplayChannel = 0;
  }
  forms::TForm1& f() { return h.main(); }

  std::string Write(const Bytes& bytes, const std::string& name = "arc.dat") {
    const std::string path = h.folder + "/" + name;
    testsupport::WriteFileBytes(path, bytes);
    return path;
  }
  void Start(const std::string& path, bool loop) {
    h.dialogs.QueueFile(path);
    (loop ? f().ReplayContinuousBT : f().ReplayArchiveBT)->UserClick();
  }
  // Timer10ms's step, `ticks` times, as the event loop would run it.
  void Ticks(int ticks) {
    for (int k = 0; k < ticks; ++k) f().Timer10msTimer(nullptr);
  }
  uint32_t Unit1() const { return monitor::DataPackets.UnitPackets[1]; }
  const std::vector<std::string>& memo() { return f().Memo1->Lines(); }

  AppHarness h;
};

TEST_F(Replay, OnceShowsEveryRecordThenStopsAtTheEnd) {
  const Bytes file = Archive(3);
  const std::string path = Write(file);
  f().ReplaySpeedUD->SetPosition(10);
  Start(path, false);
  ASSERT_EQ(h.dialogs.fileRequests.size(), 1u);
  EXPECT_EQ(h.dialogs.fileRequests[0].title, "Open Archive For Replay");
  EXPECT_EQ(h.dialogs.fileRequests[0].filter, "");
  EXPECT_EQ(Recording.CurrentRecordingType, datafiles::kRecordingReplay);
  EXPECT_EQ(f().LBArchiveFileName->Caption(), "Archive File:  " + path);
  for (toolkit::Button* b : {f().BTRecordArchive, f().ReplayArchiveBT, f().ReplayContinuousBT})
    EXPECT_FALSE(b->Enabled());

  Ticks(2);
  // The size label's figure is the read position before the record last read.
  EXPECT_EQ(Recording.RecordedBytes,
            static_cast<int64_t>(ArchivedTextRecord(1, 0, "line 0\r\n").size()));
  Ticks(3);
  EXPECT_EQ(Unit1(), 3u);
  EXPECT_EQ(monitor::DataPackets.UnitGaps[1], 0u);
  EXPECT_EQ(memo(), (std::vector<std::string>{"line 0", "line 1", "line 2"}));
  EXPECT_EQ(Recording.CurrentRecordingType, datafiles::kRecordingOff);
  EXPECT_LT(Recording.RecordingFile, 0);
  EXPECT_TRUE(f().ReplayArchiveBT->Enabled());
  // A replay writes nothing, to the replayed file least of all.
  EXPECT_EQ(testsupport::ReadFileBytes(path), file);
}

TEST_F(Replay, ContinuousWrapsUntilStop) {
  f().ReplaySpeedUD->SetPosition(10);
  Start(Write(Archive(3)), true);
  EXPECT_EQ(h.dialogs.fileRequests.at(0).title, "Open Archive For Continuous Replay");
  // Three passes: the end of each is one tick that wraps and reads record 0 again.
  Ticks(9);
  EXPECT_EQ(Recording.CurrentRecordingType, datafiles::kRecordingReplayLoop);
  EXPECT_EQ(Unit1(), 9u);
  // Record 0 after record 2 breaks unit 1's sequence at each wrap.
  EXPECT_EQ(monitor::DataPackets.UnitGaps[1], 2u);
  EXPECT_EQ(memo().back(), "line 2");

  f().BTStopRecord->UserClick();
  EXPECT_EQ(Recording.CurrentRecordingType, datafiles::kRecordingOff);
  EXPECT_LT(Recording.RecordingFile, 0);
  EXPECT_TRUE(f().ReplayContinuousBT->Enabled());
  Ticks(10);
  EXPECT_EQ(Unit1(), 9u);
}

TEST(ReplayPacing, SpeedSetsTicksPerRecord) {
  struct Case {
    int32_t speed;
    int32_t ticks;
  };
  // Out of 1..10 the position is brought into it before it divides.
  const std::vector<Case> cases = {{1, 19}, {2, 9},   {3, 6},  {4, 4},    {5, 3},
                                   {6, 3},  {7, 2},   {8, 2},  {9, 2},    {10, 1},
                                   {0, 19}, {-4, 19}, {11, 1}, {32767, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(datafiles::ReplayTicksPerRecord(c.speed), c.ticks) << c.speed;
}

TEST(ReplayPacing, FirstRecordOnFirstTickThenOneRecordPerSpeedInterval) {
  struct Case {
    int32_t speed;
    int ticks;
    uint32_t records;
  };
  // Records on ticks 1, 1 + k, 1 + 2k, ... for k ticks per record.
  const std::vector<Case> cases = {{6, 1, 1},  {6, 3, 1},  {6, 4, 2},    {6, 57, 19},
                                   {1, 19, 1}, {1, 20, 2}, {10, 40, 40}, {0, 20, 2}};
  for (const Case& c : cases) {
    AppHarness fresh("UTC");
    fresh.main().ReplaySpeedUD->SetPosition(c.speed);
    const std::string path = fresh.folder + "/long.dat";
    testsupport::WriteFileBytes(path, Archive(60));
    fresh.dialogs.QueueFile(path);
    fresh.main().ReplayArchiveBT->UserClick();
    for (int k = 0; k < c.ticks; ++k) fresh.main().Timer10msTimer(nullptr);
    EXPECT_EQ(monitor::DataPackets.UnitPackets[1], c.records)
        << "speed " << c.speed << ", " << c.ticks << " ticks";
  }
}

TEST_F(Replay, ALaterReplayWaitsForTheCounterLeftOver) {
  f().ReplaySpeedUD->SetPosition(1);
  const std::string path = Write(Archive(1));
  Start(path, false);
  Ticks(20);  // record 0, then the end when the counter runs out: it is left at 19
  ASSERT_EQ(Recording.CurrentRecordingType, datafiles::kRecordingOff);
  f().ReplaySpeedUD->SetPosition(10);
  monitor::ResetDataPackets();
  Start(path, false);
  Ticks(18);
  EXPECT_EQ(Unit1(), 0u);
  Ticks(1);
  EXPECT_EQ(Unit1(), 1u);
}

TEST_F(Replay, DamagedFilesEndTheReplay) {
  Bytes negative = ArchivedTextRecord(1, 1, "x");
  negative[4] = 0x00;
  negative[5] = 0x80;  // n = -32768
  Bytes huge = ArchivedTextRecord(1, 1, "x");
  huge[4] = 0x01;
  huge[5] = 0x10;  // n = 4097
  Bytes cutData = ArchivedTextRecord(1, 1, "abcdefgh");
  cutData.resize(cutData.size() - 6);
  Bytes badTrailer = ArchivedTextRecord(1, 1, "x");
  badTrailer.back() = '!';
  Bytes countShort = ArchivedTextRecord(1, 1, "xy");
  countShort[10] = 1;  // channel 1 says 1 of the 2 data bytes
  Bytes negativeCount = ArchivedTextRecord(1, 1, "xy");
  negativeCount[10] = 3;
  negativeCount[12] = 0xFF;
  negativeCount[13] = 0xFF;  // 3 and -1: they add up to 2, but no count is below 0
  Bytes random(3000);
  for (size_t k = 0; k < random.size(); ++k) random[k] = static_cast<uint8_t>(k * 131 + 7);
  struct Case {
    const char* what;
    Bytes file;
    uint32_t records;  // whole records shown before the replay ends
  };
  const Bytes good = ArchivedTextRecord(1, 0, "ok\r\n");
  const std::vector<Case> cases = {
      {"empty", {}, 0},
      {"a header cut short", Bytes(good.begin(), good.begin() + 10), 0},
      {"data cut short", Concat({good, cutData}), 1},
      {"a negative length", Concat({good, negative}), 1},
      {"a length above 4096", Concat({good, huge}), 1},
      {"a trailer that is not ####", Concat({good, badTrailer, good}), 1},
      {"counts that fall short of the length", Concat({good, countShort, good}), 1},
      {"a negative count", Concat({good, negativeCount, good}), 1},
      {"random bytes", random, 0},
  };
  for (bool loop : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << (loop ? ", continuous" : ", once"));
      monitor::ResetDataPackets();
      h.dialogs.boxes.clear();
      f().ReplaySpeedUD->SetPosition(10);
      const std::string path = Write(c.file);
      Start(path, loop);
      ASSERT_NE(Recording.CurrentRecordingType, datafiles::kRecordingOff);
      Ticks(8);
      EXPECT_EQ(Recording.CurrentRecordingType, datafiles::kRecordingOff);
      EXPECT_EQ(Unit1(), c.records);
      EXPECT_TRUE(f().ReplayArchiveBT->Enabled());
      // An empty file is no damaged one: it ends without a word.
      if (c.file.empty()) {
        EXPECT_TRUE(h.dialogs.boxes.empty());
        continue;
      }
      ASSERT_EQ(h.dialogs.boxes.size(), 1u);
      EXPECT_EQ(h.dialogs.boxes[0].caption, "Archive Replay Error");
      const std::string at = c.records > 0 ? std::to_string(good.size()) : "0";
      EXPECT_EQ(h.dialogs.boxes[0].text, "\r\nThe archive file " + path +
                                             " has a damaged or incomplete record at byte " + at +
                                             ": the replay stopped there after " +
                                             std::to_string(c.records) + " records.");
    }
  }
}

// An archive file has no checksum, but a record whose counts are not its data length or
// whose "####" does not stand after its data is damaged: every single-byte change to the
// length, a count or the trailer stops the replay there and says so. A change to a byte
// nothing can check (format, time unit, unit, sequence, time stamp, data) replays on.
// Every cut inside a record stops it too.
TEST_F(Replay, EachFlipOfALengthCountOrTrailerAndEachCutStopsTheReplayWithAWarning) {
  const Bytes first = ArchivedTextRecord(1, 0, "ok\r\n");
  const Bytes second = ArchivedTextRecord(1, 1, "abcdef");
  const Bytes third = ArchivedTextRecord(1, 2, "end\r\n");
  const size_t n = 6;
  auto checked = [n](size_t at) {
    return at == 4 || at == 5 || (at >= 10 && at < 28) || (at >= 28 + n && at < 32 + n);
  };
  f().ReplaySpeedUD->SetPosition(10);
  auto replay = [&](const Bytes& file) {
    monitor::ResetDataPackets();
    h.dialogs.boxes.clear();
    Start(Write(file), false);
    Ticks(10);
    EXPECT_EQ(Recording.CurrentRecordingType, datafiles::kRecordingOff);
  };
  auto damageBox = [&]() -> const testsupport::RecordedBox* {
    for (const auto& box : h.dialogs.boxes)
      if (box.caption == "Archive Replay Error") return &box;
    return nullptr;
  };
  int stopped = 0;
  for (size_t at = 0; at < second.size(); ++at) {
    for (uint8_t mask : {0x01, 0x80, 0xFF}) {
      SCOPED_TRACE(testing::Message() << "byte " << at << " ^ " << int{mask});
      Bytes damaged = second;
      damaged[at] ^= mask;
      replay(Concat({first, damaged, third}));
      if (checked(at)) {
        ++stopped;
        EXPECT_EQ(datafiles::Replay.RecordsReplayed, 1);
        const auto* box = damageBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text, "\r\nThe archive file " + h.folder + "/arc.dat" +
                                 " has a damaged or incomplete record at byte " +
                                 std::to_string(first.size()) +
                                 ": the replay stopped there after 1 records.");
      } else {
        EXPECT_EQ(datafiles::Replay.RecordsReplayed, 3);
        EXPECT_EQ(damageBox(), nullptr);
      }
    }
  }
  EXPECT_EQ(stopped, 3 * (2 + 18 + 4));

  const Bytes whole = Concat({first, second, third});
  for (size_t cut = 1; cut < whole.size(); ++cut) {
    SCOPED_TRACE(testing::Message() << "cut at " << cut);
    replay(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
    const bool atABoundary = cut == first.size() || cut == first.size() + second.size();
    EXPECT_EQ(damageBox() != nullptr, !atABoundary);
  }
}

// An archive extracted from a run whose mux windows hold 10000 bytes of one port: every
// record the re-packer wrote comes back through the replay, in sequence, to the end.
TEST_F(Replay, AnArchiveExtractedFromLargeMuxWindowsReplaysEveryRecord) {
  testsupport::RunFileBuilder run;
  for (uint32_t window = 0; window < 3; ++window) {
    for (uint32_t k = 0; k < 5; ++k)
      run.Mux(1, 100 + 50 * window + k, Bytes(2000, static_cast<uint8_t>('a' + window)));
    run.Mux(2, 110 + 50 * window, Bytes(700, 'p'));
  }
  const std::string runPath = h.folder + "/run.012";
  ASSERT_TRUE(run.WriteTo(runPath));
  datafiles::ExtractRunFile(runPath, 0, h.folder);
  const Bytes archive = testsupport::ReadFileBytes(h.folder + "/archive.012");
  Bytes rest;
  const auto records = testsupport::ReadArchive(archive, &rest);
  ASSERT_TRUE(rest.empty());
  ASSERT_EQ(records.size(), 9u);  // 10700 bytes a window: 4096 + 4096 + 2508
  for (const auto& r : records) EXPECT_LE(r.header.n, 4096);

  f().ReplaySpeedUD->SetPosition(10);
  Start(h.folder + "/archive.012", false);
  Ticks(12);
  EXPECT_EQ(Recording.CurrentRecordingType, datafiles::kRecordingOff);
  EXPECT_EQ(monitor::DataPackets.UnitPackets[2], records.size());
  EXPECT_EQ(monitor::DataPackets.UnitGaps[2], 0u);
  EXPECT_EQ(datafiles::Replay.RecordsReplayed, static_cast<int64_t>(records.size()));
  EXPECT_TRUE(h.dialogs.boxes.empty());
}

TEST_F(Replay, NoFileStartsNothing) {
  // Cancelled, then a file that is not there: nothing starts, nothing is said.
  f().ReplayArchiveBT->UserClick();
  h.dialogs.QueueFile(h.folder + "/missing.dat");
  f().ReplayContinuousBT->UserClick();
  EXPECT_EQ(Recording.CurrentRecordingType, datafiles::kRecordingOff);
  EXPECT_EQ(f().LBArchiveFileName->Caption(), "Archive File:");
  EXPECT_TRUE(f().ReplayArchiveBT->Enabled());
  EXPECT_TRUE(h.dialogs.boxes.empty());
}

TEST_F(Replay, RunsOnTheHarnessClockAndShowsReplayStatus) {
  Start(Write(Archive(5)), true);
  h.Run(1100);
  // The status of the first second says how long the replay has run.
  EXPECT_EQ(f().LBRecordStatus->Caption(), "Continuous Archive Replay:  1.000 secs");
  EXPECT_GT(Unit1(), 5u);
  EXPECT_EQ(Recording.CurrentRecordingType, datafiles::kRecordingReplayLoop);
}

}  // namespace
