// Archive recording through the Recording page's buttons, with records handed in as
// the receive step hands them: the file names under the harness's clock, the timed
// files' opening and roll-over, Stop, and what a full disk or a vanished folder does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/Application.h"
#include "datafiles/Recording.h"
#include "datafiles/Replay.h"
#include "link/HostClock.h"
#include "monitor/DataPackets.h"
#include "sim/SimData.h"
#include "support/AppHarness.h"
#include "support/EndsWithin.h"
#include "support/NotRegularFiles.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using datafiles::Recording;
using testsupport::AppHarness;

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// UTC milliseconds of a moment.
constexpr int64_t kApril5th1403 = 1175781789000;     // 2007-04-05 14:03:09
constexpr int64_t kLeapNewYearsEve = 1230766200000;  // 2008-12-31 23:30:00
constexpr int64_t kNewYear2000 = 946684800000;       // 2000-01-01 00:00:00

class RecordingTest : public ::testing::Test {
 protected:
  explicit RecordingTest(int64_t startMs = kApril5th1403) : h("UTC", startMs) {
    h.Run(5);  // the host clock's first reading
  }

  forms::TForm1& main() { return h.main(); }

  // One record of unit 1 in its sequence, handed on as the receive step does.
  int Feed(uint16_t n = 20) {
    sim::DataRecord r;
    r.unit = 1;
    r.sequence = sequence_++;
    r.n = n;
    r.timeStamp = 1000 + r.sequence;
    r.data.assign(n, static_cast<uint8_t>('A' + r.sequence % 26));
    r.counts[0] = static_cast<int16_t>(n);
    const Bytes packet = sim::EncodeDataPacket(r);
    Bytes record(packet.begin() + 2, packet.end() - 2);
    const int result = monitor::HandleDataPacket(static_cast<int32_t>(record.size()),
                                                 Recording.CurrentRecordingType,
                                                 Recording.RecordedBytes, record.data());
    if (result == monitor::kRecordWrittenContinuous || result == monitor::kRecordWrittenTimed)
      written_.insert(written_.end(), record.begin(), record.end());
    return result;
  }

  void Start(toolkit::Button* button, const std::string& path) {
    h.dialogs.QueueFile(path);
    button->UserClick();
  }

  bool StartButtonsEnabled(bool on) {
    for (toolkit::Button* b : {main().BTRecordArchive, main().BTRecord1Hour, main().BTRecord1Day,
                               main().ReplayArchiveBT, main().ReplayContinuousBT})
      if (b->Enabled() != on) return false;
    return main().BTStopRecord->Enabled();
  }

  AppHarness h;
  Bytes written_;  // every record reported written, as written

 private:
  uint8_t sequence_ = 0;
};

TEST_F(RecordingTest, AContinuousArchiveHoldsEveryRecordFromStartToStop) {
  const std::string path = h.folder + "/run.arc";
  Start(main().BTRecordArchive, path);
  ASSERT_EQ(h.dialogs.fileRequests.size(), 1u);
  const auto& request = h.dialogs.fileRequests[0];
  EXPECT_TRUE(request.save);
  EXPECT_EQ(request.title, "Record Continuous Archive");
  EXPECT_EQ(request.filter, "");
  EXPECT_TRUE(request.overwritePrompt);
  EXPECT_EQ(main().LBArchiveFileName->Caption(), "Archive File:  " + path);
  EXPECT_TRUE(StartButtonsEnabled(false));

  for (int k = 0; k < 60; ++k) EXPECT_EQ(Feed(1000), monitor::kRecordWrittenContinuous);
  h.Run(1000);
  EXPECT_EQ(main().LBRecordStatus->Caption(), "Recording:  Archive File");
  EXPECT_EQ(main().TSRecord->Caption(), "Recording:  Archive File");
  EXPECT_EQ(main().LBArchiveFileSize->Caption(), "File Size:        60 K");  // 61920 / 1024
  main().BTStopRecord->UserClick();
  EXPECT_EQ(Recording.CurrentRecordingType, datafiles::kRecordingOff);
  EXPECT_EQ(Recording.RecordingFile, -1);
  EXPECT_TRUE(StartButtonsEnabled(true));
  EXPECT_EQ(Feed(), monitor::kRecordNotRecorded);
  EXPECT_EQ(ReadFile(path), written_);
  h.Run(1000);
  EXPECT_EQ(main().LBRecordStatus->Caption(), "Recording:  OFF");
}

TEST_F(RecordingTest, StartingIsCancelledOrRefused) {
  main().BTRecordArchive->UserClick();  // no file queued: the dialog is cancelled
  main().BTRecord1Hour->UserClick();
  EXPECT_EQ(Recording.CurrentRecordingType, datafiles::kRecordingOff);
  EXPECT_TRUE(StartButtonsEnabled(true));

  const std::string missing = h.folder + "/no/such/folder/run.arc";
  Start(main().BTRecordArchive, missing);
  EXPECT_EQ(Recording.CurrentRecordingType, datafiles::kRecordingOff);
  EXPECT_TRUE(StartButtonsEnabled(true));
  ASSERT_EQ(h.dialogs.CountCaption("Archive File Error"), 1);
  EXPECT_NE(h.dialogs.boxes.back().text.find(missing), std::string::npos);
}

TEST_F(RecordingTest, TheStatusTextOfEveryType) {
  struct Case {
    int32_t type;
    const char* text;
  };
  const Case cases[] = {
      {datafiles::kRecordingOff, "Recording:  OFF"},
      {datafiles::kRecordingContinuous, "Recording:  Archive File"},
      {datafiles::kRecordingOneHour, "Recording:  1 Hour Archive"},
      {datafiles::kRecordingOneDay, "Recording:  24 Hour Archive"},
      {datafiles::kRecordingReplay, "Replay Archive:  2.500 secs"},
      {datafiles::kRecordingReplayLoop, "Continuous Archive Replay:  2.500 secs"},
  };
  EXPECT_EQ(main().TSRecord->Caption(), "Recording: OFF") << "the design caption until a second";
  h.Run(1000);
  EXPECT_EQ(main().TSRecord->Caption(), "Recording:  OFF");
  // The status step alone: a replay type without its file would end at the next tick.
  // A replay's figure is how long it has run.
  datafiles::Replay.ReplayStartMs = h.clock.UtcMilliseconds() - 2500;
  for (const Case& c : cases) {
    Recording.CurrentRecordingType = c.type;
    main().ShowRecordingStatus();
    EXPECT_EQ(main().LBRecordStatus->Caption(), c.text);
    EXPECT_EQ(main().TSRecord->Caption(), c.text);
  }
  Recording.CurrentRecordingType = datafiles::kRecordingOff;
}

struct NameCase {
  const char* name;
  int64_t startMs;
  const char* hour;  // the one-hour file after the base name
  const char* day;
};

class TimedNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(TimedNames, CarryTheDateCodeOfTheHostClock) {
  const NameCase& c = GetParam();
  for (bool hourly : {true, false}) {
    AppHarness h("UTC", c.startMs);
    h.Run(5);
    h.dialogs.QueueFile(h.folder + "/arc");
    (hourly ? h.main().BTRecord1Hour : h.main().BTRecord1Day)->UserClick();
    const std::string want = h.folder + "/arc" + (hourly ? c.hour : c.day);
    EXPECT_EQ(Recording.ArchiveFileName, want);
    EXPECT_EQ(h.main().LBArchiveFileName->Caption(),
              std::string(hourly ? "1 Hour Archive File:  " : "24 Hour Archive File:  ") + want);
    EXPECT_EQ(h.dialogs.fileRequests.at(0).title,
              hourly ? "Record 1 Hour Archive" : "Record 1 Day Archive");
    EXPECT_TRUE(fs::exists(want)) << "the start creates the first file";
    EXPECT_EQ(Recording.RecordingFile, -1) << "and closes it again";
    h.main().BTStopRecordClick(nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Recording, TimedNames,
    ::testing::Values(NameCase{"april", kApril5th1403, "07_095.014", "07.095"},
                      NameCase{"leapYearsLastDay", kLeapNewYearsEve, "08_366.023", "08.366"},
                      NameCase{"newYear2000", kNewYear2000, "00_001.000", "00.001"}),
    [](const auto& info) { return std::string(info.param.name); });

class HourlyRollOver : public RecordingTest {
 protected:
  // 14:58:30.5: the once-a-second step runs at half past each second.
  HourlyRollOver() : RecordingTest(1175785110500) {}
};

TEST_F(HourlyRollOver, ANewHourMovesToANewFileAtTheFirstRecordAfterTheMinutesClose) {
  const std::string base = h.folder + "/arc";
  Start(main().BTRecord1Hour, base);
  EXPECT_EQ(Feed(), monitor::kRecordWrittenTimed);
  EXPECT_EQ(Recording.ArchiveFileOpen, 1);
  // The last second of the hour: the minute's close has passed, a record reopens.
  const auto& t = kvlink::HostClock.HostDateTime;
  ASSERT_TRUE(h.RunUntil([&] { return t.minute == 59 && t.second == 59; }, 120000));
  EXPECT_EQ(Feed(), monitor::kRecordWrittenTimed);
  ASSERT_TRUE(h.RunUntil([&] { return t.hour == 15; }, 2000));
  // The hour has changed, the minute's close has not come yet.
  EXPECT_EQ(Feed(), monitor::kRecordWrittenTimed);
  const Bytes first = written_;
  h.Run(600);
  EXPECT_EQ(Recording.ArchiveFileOpen, 0) << "closed at the change of minute";
  EXPECT_EQ(Feed(), monitor::kRecordWrittenTimed);
  EXPECT_EQ(ReadFile(base + "07_095.014"), first);
  EXPECT_EQ(ReadFile(base + "07_095.015"), Bytes(written_.begin() + first.size(), written_.end()));
  EXPECT_EQ(main().LBArchiveFileName->Caption(), "1 Hour Archive File:  " + base + "07_095.015");
  EXPECT_EQ(Recording.RecordedBytes, 52);

  main().BTStopRecord->UserClick();
  EXPECT_EQ(Recording.RecordingFile, -1);
  EXPECT_EQ(Recording.ArchiveFileOpen, 0);
}

TEST_F(RecordingTest, ARestartWithinTheHourAppendsAndCountsFromTheFilesSize) {
  const std::string base = h.folder + "/arc";
  const std::string file = base + "07_095.014";
  {
    std::ofstream out(file, std::ios::binary);
    out << std::string(5000, 'x');
  }
  Start(main().BTRecord1Hour, base);
  EXPECT_EQ(Recording.RecordedBytes, 5000);
  h.Run(1000);
  EXPECT_EQ(main().LBArchiveFileSize->Caption(), "File Size:         4 K");
  EXPECT_EQ(Feed(), monitor::kRecordWrittenTimed);
  EXPECT_EQ(Recording.RecordedBytes, 5052);
  EXPECT_EQ(fs::file_size(file), 5052u);
}

TEST_F(RecordingTest, ATimedFileThatCannotBeCreatedShowsNoEarlierFilesSize) {
  Start(main().BTRecordArchive, h.folder + "/run.arc");
  for (int k = 0; k < 10; ++k) EXPECT_EQ(Feed(1000), monitor::kRecordWrittenContinuous);
  h.Run(1000);
  EXPECT_EQ(main().LBArchiveFileSize->Caption(), "File Size:        10 K");
  main().BTStopRecord->UserClick();

  Start(main().BTRecord1Hour, h.folder + "/no such folder/arc");
  EXPECT_EQ(Recording.CurrentRecordingType, datafiles::kRecordingOneHour);
  EXPECT_EQ(Recording.RecordedBytes, 0);
  EXPECT_EQ(Feed(), monitor::kRecordTimedFailed);
  h.Run(1000);
  EXPECT_EQ(main().LBArchiveFileSize->Caption(), "File Size:         0 K");
}

// A FIFO, a folder, a device or a symlink loop at an archive's name: an open of a FIFO
// would wait for a reader for ever. A continuous archive does not start and says why; a timed one
// runs on, and its first record says why it was not written (and where), once.
TEST_F(RecordingTest, AnArchiveNameThatIsNoRegularFileIsRefusedWithoutWaiting) {
  int made = 0;
  for (const testsupport::NotRegularFile& notRegular : testsupport::kNotRegularFiles) {
    SCOPED_TRACE(notRegular.kind);
    const std::string base = h.folder + "/arc" + std::to_string(++made);
    const std::string said = ": not a regular file (" + std::string(notRegular.kind) + ")";

    notRegular.make(base);
    h.dialogs.boxes.clear();
    ASSERT_TRUE(testsupport::EndsWithin(10, [&] { Start(main().BTRecordArchive, base); }))
        << "the open waited";
    Start(main().BTRecordArchive, base);
    EXPECT_EQ(Recording.CurrentRecordingType, datafiles::kRecordingOff);
    ASSERT_EQ(h.dialogs.boxes.size(), 1u);
    EXPECT_EQ(h.dialogs.boxes[0].caption, "Archive File Error");
    EXPECT_EQ(h.dialogs.boxes[0].text, "\r\nCould not create the archive file " + base + said);

    const std::string hourly = base + "07_095.014";
    notRegular.make(hourly);
    h.dialogs.boxes.clear();
    auto startAndFeed = [&] {
      Start(main().BTRecord1Hour, base);
      for (int k = 0; k < 3; ++k) EXPECT_EQ(Feed(), monitor::kRecordTimedFailed);
    };
    ASSERT_TRUE(testsupport::EndsWithin(10, startAndFeed)) << "the open waited";
    startAndFeed();
    h.Run(1000);
    EXPECT_EQ(Recording.CurrentRecordingType, datafiles::kRecordingOneHour);
    ASSERT_EQ(h.dialogs.boxes.size(), 1u);
    EXPECT_EQ(h.dialogs.boxes[0].caption, "Archive Write Error");
    EXPECT_EQ(h.dialogs.boxes[0].text, "\r\nCould not write to the archive file " + hourly + said);
    main().BTStopRecord->UserClick();
    std::error_code ec;
    EXPECT_FALSE(fs::is_regular_file(base, ec));
    EXPECT_FALSE(fs::is_regular_file(hourly, ec));
  }
}

TEST_F(RecordingTest, StopBeforeTheFirstRecordClosesNothing) {
  Start(main().BTRecord1Day, h.folder + "/arc");
  EXPECT_TRUE(StartButtonsEnabled(false));
  main().BTStopRecord->UserClick();
  EXPECT_EQ(Recording.CurrentRecordingType, datafiles::kRecordingOff);
  EXPECT_TRUE(StartButtonsEnabled(true));
  // Stop with nothing running only enables the buttons.
  main().BTStopRecord->UserClick();
  EXPECT_TRUE(StartButtonsEnabled(true));
}

TEST_F(RecordingTest, AStopRequestStopsAtTheNextTick) {
  Start(main().BTRecordArchive, h.folder + "/run.arc");
  Recording.StopRecordingRequest = 1;
  h.Run(5);
  EXPECT_EQ(Recording.StopRecordingRequest, 0);
  EXPECT_EQ(Recording.CurrentRecordingType, datafiles::kRecordingOff);
  EXPECT_TRUE(StartButtonsEnabled(true));
}

TEST_F(RecordingTest, TheArchiveIsClosedWhenTheProgramStops) {
  Start(main().BTRecordArchive, h.folder + "/run.arc");
  const int fd = Recording.RecordingFile;
  ASSERT_GE(fd, 0);
  app::StopApplication();
  EXPECT_EQ(Recording.RecordingFile, -1);
  EXPECT_EQ(::fcntl(fd, F_GETFD), -1) << "the descriptor is closed";
  app::StartApplication();  // for the harness's own end
}

// A file system that fills up: a small tmpfs where one can be mounted, and the file
// size limit (RLIMIT_FSIZE, which fails a write past it with EFBIG as a full disk
// fails with ENOSPC) everywhere.
class SmallDisk {
 public:
  virtual ~SmallDisk() = default;
  virtual std::string Folder() const = 0;
  // Room again for more records.
  virtual void Free() = 0;
  // Full again: the next record does not fit.
  virtual void Fill() = 0;
};

class TmpfsDisk : public SmallDisk {
 public:
  explicit TmpfsDisk(const std::string& folder) : folder_(folder + "/disk") {
    fs::create_directory(folder_);
    mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=64k") == 0;
    if (mounted_) std::ofstream(folder_ + "/filler") << std::string(16384, 'f');
  }
  void Fill() override { std::ofstream(folder_ + "/filler") << std::string(64 << 10, 'f'); }
  ~TmpfsDisk() override {
    if (mounted_) ::umount(folder_.c_str());
  }
  bool Mounted() const { return mounted_; }
  std::string Folder() const override { return folder_; }
  void Free() override { fs::remove(folder_ + "/filler"); }

 private:
  std::string folder_;
  bool mounted_ = false;
};

class SizeLimitDisk : public SmallDisk {
 public:
  SizeLimitDisk(const std::string& folder, rlim_t limit) : folder_(folder) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    Set(limit);
  }
  ~SizeLimitDisk() override {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  std::string Folder() const override { return folder_; }
  void Free() override { Set(old_.rlim_cur); }
  void Fill() override { Set(0); }

 private:
  void Set(rlim_t limit) {
    rlimit r = old_;
    r.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &r);
  }
  std::string folder_;
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

class FullDisk : public RecordingTest {
 protected:
  // Records until the disk is full; then one box for failures spread over several
  // seconds, a file of whole records, and a second box only after a good write has
  // ended the first run of failures and the disk fills again.
  void FillAndCheck(SmallDisk& disk) {
    const std::string path = disk.Folder() + "/run.arc";
    Start(main().BTRecordArchive, path);
    ASSERT_EQ(Recording.CurrentRecordingType, datafiles::kRecordingContinuous);
    int good = 0, failed = 0;
    for (int k = 0; k < 120; ++k) {
      const int r = Feed(1000);
      if (r == monitor::kRecordWrittenContinuous) {
        ASSERT_EQ(failed, 0) << "no record is written once the disk is full";
        ++good;
      } else {
        ASSERT_EQ(r, monitor::kRecordContinuousFailed);
        ++failed;
      }
    }
    ASSERT_GT(good, 0);
    ASSERT_GT(failed, 0);
    EXPECT_EQ(ReadFile(path), written_) << "whole records only, all before the failure kept";
    EXPECT_EQ(Recording.RecordedBytes, static_cast<int64_t>(written_.size()));
    EXPECT_EQ(h.dialogs.CountCaption("Archive Write Error"), 0) << "the handler opens no box";
    for (int second = 0; second < 4; ++second) {
      EXPECT_EQ(Feed(1000), monitor::kRecordContinuousFailed);
      h.Run(400);
      EXPECT_EQ(Feed(1000), monitor::kRecordContinuousFailed);
      h.Run(600);
    }
    EXPECT_EQ(h.dialogs.CountCaption("Archive Write Error"), 1);
    EXPECT_NE(h.dialogs.boxes.back().text.find(path), std::string::npos);
    EXPECT_EQ(Recording.CurrentRecordingType, datafiles::kRecordingContinuous) << "goes on";

    disk.Free();
    EXPECT_EQ(Feed(100), monitor::kRecordWrittenContinuous);
    EXPECT_EQ(ReadFile(path), written_);
    h.Run(1000);
    EXPECT_EQ(h.dialogs.CountCaption("Archive Write Error"), 1);

    disk.Fill();
    EXPECT_EQ(Feed(1000), monitor::kRecordContinuousFailed);
    h.Run(1000);
    EXPECT_EQ(h.dialogs.CountCaption("Archive Write Error"), 2) << "a new run of failures";
    EXPECT_EQ(ReadFile(path), written_);
  }
};

TEST_F(FullDisk, OnASmallTmpfs) {
  TmpfsDisk disk(h.folder);
  if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  FillAndCheck(disk);
}

TEST_F(FullDisk, AtTheFileSizeLimit) {
  SizeLimitDisk disk(h.folder, 20000);  // not a multiple of a record's 1032 bytes
  FillAndCheck(disk);
}

TEST_F(RecordingTest, ARemovedFolderDuringATimedRecordingWarnsOnceAndRetries) {
  const std::string folder = h.folder + "/day";
  fs::create_directory(folder);
  Start(main().BTRecord1Day, folder + "/arc");
  EXPECT_EQ(Feed(), monitor::kRecordWrittenTimed);
  // Closed at the next change of minute, then the folder goes.
  h.Run(61000);
  ASSERT_EQ(Recording.ArchiveFileOpen, 0);
  fs::remove_all(folder);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(Feed(), monitor::kRecordTimedFailed);
  h.Run(3000);
  EXPECT_EQ(h.dialogs.CountCaption("Archive Write Error"), 1);
  EXPECT_NE(h.dialogs.boxes.back().text.find(folder + "/arc07.095"), std::string::npos);
  EXPECT_EQ(Recording.CurrentRecordingType, datafiles::kRecordingOneDay);

  // Each record tries again: the folder back, the next record goes in.
  fs::create_directory(folder);
  written_.clear();
  EXPECT_EQ(Feed(), monitor::kRecordWrittenTimed);
  EXPECT_EQ(ReadFile(folder + "/arc07.095"), written_);
}

}  // namespace
