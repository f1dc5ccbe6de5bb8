// The run directory and the upload through the windows, against the simulated logger on
// a real pty at 115200: the list's lines, run files identical to the logger's, and each
// fault the link can bring.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "datafiles/RunDirectory.h"
#include "datafiles/Upload.h"
#include "link/PortSlots.h"
#include "link/ReceiveStep.h"
#include "platform/Format.h"
#include "sim/SimLogger.h"
#include "sim/SimRuns.h"
#include "support/AppHarness.h"
#include "support/FileSizeLimit.h"
#include "support/RunFileBuilder.h"
#include "support/WaitUntil.h"

namespace {

using testsupport::AppHarness;
using toolkit::Answer;
using Bytes = std::vector<uint8_t>;

constexpr int64_t kStartMs = 1175781789000;  // 2007-04-05 14:03:09 UTC
constexpr int kFormat115200 = 11;
constexpr const char* kSmaller = "File Sent is Smaller than Expected";

sim::SimOptions Fast() {
  sim::SimOptions o;
  o.baud = 115200;
  return o;
}

// A run of `size` bytes that differ from block to block, so that a lost or repeated
// block shows in the file.
sim::SimRun MakeRun(int16_t number, size_t size) {
  sim::SimRun r;
  r.runNumber = number;
  r.startTime = 1175781792;
  r.portTypes = {0, 1, 0, 0, 0, 0, 0, 0, 0};
  r.file = testsupport::BatteryRunOfSize(size, static_cast<uint8_t>(number));
  return r;
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::string OverwriteQuestion(int run) {
  return platform::Format(
      "File run.%03d Exists ... Overwrite ?\n\n\tYes = Overwrite File\n\tNo = Skip file\n\tCancel "
      "= Abort Upload",
      run);
}

Bytes Prefix(const Bytes& file, size_t size) {
  return Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
}

class UploadRoad : public ::testing::Test {
 protected:
  UploadRoad()
      : h("UTC", kStartMs), sim(h.clock, Fast()), runs(sim, h.clock), com1(1, sim.SlavePath()) {
    h.between = [this] { sim.Service(); };
  }
  forms::TForm1& main() { return h.main(); }

  // The logger on COM1 in standby, its directory listed.
  void Connect(std::vector<sim::SimRun> logged) {
    runs.SetRuns(std::move(logged));
    main().MenuAdvanced->UserClick();
    main().LoggerPortCB->UserChoose(1);
    main().LoggerSetupCB->UserChoose(kFormat115200);
    ASSERT_TRUE(kvlink::IsPortOpen(0));
    ASSERT_TRUE(h.RunUntil([&] { return main().LBOperation->Caption() == "Standby"; }, 3000));
    main().BTGetDirectory->UserClick();
    const int want = static_cast<int>(runs.Runs().size());
    ASSERT_TRUE(h.RunUntil([&] { return main().LBProfiles->Count() == want; }, 3000));
  }
  // Selects the lines as a person does, the first with a plain click and the others with
  // Ctrl+click, and presses Upload; the save dialog is accepted in the folder under the
  // name it proposes, or the one `typed` there.
  void Upload(std::initializer_list<int> lines, const std::string& typed = "") {
    auto how = toolkit::ListBox::SelectHow::Alone;
    for (int line : lines) {
      main().LBProfiles->UserSelect(line, how);
      how = toolkit::ListBox::SelectHow::Toggle;
    }
    if (typed.empty())
      h.dialogs.QueueProposedNameIn(h.folder);
    else
      h.dialogs.QueueFile(h.folder + "/" + typed);
    main().BTUpload->UserClick();
    ASSERT_NE(datafiles::Upload.UploadFilesRemaining, 0);
  }
  bool Ended(int64_t ms = 30000) {
    return h.RunUntil([] { return datafiles::Upload.UploadFilesRemaining == 0; }, ms);
  }
  int UploadRequests() const {
    int n = 0;
    for (const auto& command : sim.Commands()) n += command.code == sim::kCmdRequestUpload;
    return n;
  }
  std::string RunPath(int n) const {
    char name[16];
    std::snprintf(name, sizeof name, "/run.%03d", n);
    return h.folder + name;
  }

  AppHarness h;
  sim::SimLogger sim;
  sim::SimRuns runs;
  testsupport::ComMapping com1;
};

TEST_F(UploadRoad, TheDirectoryListsEveryRunWithItsLine) {
  std::vector<sim::SimRun> logged{MakeRun(1, 5000), MakeRun(2, 0), MakeRun(17, 1023)};
  logged[1].mode = 0;
  logged[2].mode = 13;
  ASSERT_NO_FATAL_FAILURE(Connect(logged));
  const auto& items = main().LBProfiles->Items();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].substr(0, 15), " 001     MOOR  ");
  EXPECT_EQ(items[1].substr(0, 15), " 002     PROF  ");
  EXPECT_EQ(items[2].substr(0, 15), " 017     NONE  ");
  EXPECT_EQ(items[2].substr(36, 29), "   12.0   11.8         1023  ");
  EXPECT_EQ(main().CSError->Caption(), "Run Number: 17");
  EXPECT_EQ(datafiles::RunDirectory.RunDirectoryCount, 3);
  EXPECT_EQ(h.dialogs.boxes.size(), 0u);
}

TEST_F(UploadRoad, SeveralRunsLeaveFilesIdenticalToTheLoggers) {
  // One empty run (never part of a batch), one of exactly one block, the others longer.
  ASSERT_NO_FATAL_FAILURE(
      Connect({MakeRun(3, 2500), MakeRun(4, 0), MakeRun(5, 1026), MakeRun(6, 4000)}));
  ASSERT_NO_FATAL_FAILURE(Upload({3, 0, 1, 2}));  // selection order does not matter
  EXPECT_EQ(datafiles::Upload.UploadFilesRemaining, 3);
  EXPECT_EQ(h.dialogs.fileRequests.back().fileName, "run.xxx");
  EXPECT_EQ(h.dialogs.fileRequests.back().title, "Save Logger File");
  ASSERT_TRUE(Ended());
  for (const sim::SimRun& r : runs.Runs()) {
    if (r.file.empty()) {
      EXPECT_FALSE(std::filesystem::exists(RunPath(r.runNumber)));
      continue;
    }
    EXPECT_EQ(ReadFile(RunPath(r.runNumber)), r.file) << r.runNumber;
    // Each file was extracted beside itself as it ended.
    const auto folder = std::filesystem::path(RunPath(r.runNumber)).parent_path();
    EXPECT_TRUE(std::filesystem::exists(folder / platform::Format("Battery.%03d", r.runNumber)));
  }
  EXPECT_EQ(main().UpLoadRun->Caption(), "Upload is Complete");
  EXPECT_EQ(main().UpLoadSize->Caption(), "File Size:  3 K");
  // 4000 bytes: a divisor of 10.
  EXPECT_EQ(main().UpLoadPB->Position(), 400);
  EXPECT_EQ(main().UpLoadPB->Max(), 400);
  EXPECT_EQ(h.dialogs.boxes.size(), 0u);
  EXPECT_FALSE(main().TTimeout->Enabled());
}

// A plain click on a run after a batch selects that run alone, however often it is
// clicked: the next batch is that run only.
TEST_F(UploadRoad, APlainClickAfterABatchUploadsOnlyTheClickedRun) {
  ASSERT_NO_FATAL_FAILURE(Connect({MakeRun(1, 1500), MakeRun(2, 1500), MakeRun(3, 1500)}));
  ASSERT_NO_FATAL_FAILURE(Upload({0, 2}));
  ASSERT_TRUE(Ended());
  sim.ClearCommands();
  main().LBProfiles->UserSelect(1);
  ASSERT_NO_FATAL_FAILURE(Upload({1}));  // clicked a second time
  EXPECT_EQ(datafiles::Upload.UploadFilesRemaining, 1);
  EXPECT_EQ(h.dialogs.fileRequests.back().fileName, "run.002");
  ASSERT_TRUE(Ended());
  std::vector<int> requested;
  for (const auto& command : sim.Commands())
    if (command.code == sim::kCmdRequestUpload) requested.push_back(command.arg16);
  EXPECT_EQ(requested, std::vector<int>{2});
  EXPECT_EQ(ReadFile(RunPath(2)), runs.Runs()[1].file);
  EXPECT_EQ(h.dialogs.boxes.size(), 0u);
}

TEST_F(UploadRoad, AFirstBlockNumberedLikeThePreviousEndBlockIsWritten) {
  ASSERT_NO_FATAL_FAILURE(Connect({MakeRun(1, 1500), MakeRun(2, 1500)}));
  sim::RunFaults f;
  f.firstLikePreviousEnd = true;
  runs.SetFaults(f);
  ASSERT_NO_FATAL_FAILURE(Upload({0, 1}));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(ReadFile(RunPath(2)), runs.Runs()[1].file);
  EXPECT_EQ(datafiles::Upload.DuplicateBlocks, 0);
  EXPECT_EQ(h.dialogs.boxes.size(), 0u);
}

// Faults on the second of three data blocks, and what the file and the page show.
TEST_F(UploadRoad, ALinksFaultsShowInTheFileAndOnThePage) {
  struct Case {
    const char* name;
    sim::RunFaults faults;
    bool fileWhole;
    int duplicates;
    const char* warning;  // nullptr: none
    int requests;         // upload requests the host sent
  };
  auto faults = [](auto set) {
    sim::RunFaults f;
    set(f);
    return f;
  };
  const Case cases[] = {
      {"skipped chunk", faults([](auto& f) { f.skipBlock = 1; }), false, 0, kSmaller, 1},
      {"sent twice", faults([](auto& f) { f.duplicateBlock = 1; }), true, 1, nullptr, 1},
      {"ack ignored", faults([](auto& f) { f.ignoredAckBlock = 1; }), true, 1, nullptr, 1},
      {"silence", faults([](auto& f) { f.unansweredRequests = 2; }), true, 0, nullptr, 3},
      {"count -1", faults([](auto& f) { f.countBlock = 1, f.count = -1; }), false, 0, kSmaller, 1},
      {"count 1027", faults([](auto& f) { f.countBlock = 1, f.count = 1027; }), false, 0, kSmaller,
       1},
  };
  ASSERT_NO_FATAL_FAILURE(Connect({MakeRun(8, 3000)}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    runs.SetFaults(c.faults);
    std::filesystem::remove(RunPath(8));  // else the batch asks before writing it over
    h.dialogs.boxes.clear();
    sim.ClearCommands();
    main().LBProfiles->SetSelected(0, false);
    ASSERT_NO_FATAL_FAILURE(Upload({0}));
    EXPECT_EQ(h.dialogs.fileRequests.back().fileName, "run.008");
    ASSERT_TRUE(Ended());
    int requests = 0;
    for (const auto& command : sim.Commands())
      if (command.code == sim::kCmdRequestUpload) {
        EXPECT_EQ(command.arg16, 8);
        ++requests;
      }
    EXPECT_EQ(requests, c.requests);
    const Bytes file = ReadFile(RunPath(8));
    EXPECT_EQ(file == runs.Runs()[0].file, c.fileWhole);
    if (!c.fileWhole) {
      // What came is on disk, in order: the first and the last block.
      Bytes want(runs.Runs()[0].file.begin(), runs.Runs()[0].file.begin() + 1026);
      want.insert(want.end(), runs.Runs()[0].file.begin() + 2052, runs.Runs()[0].file.end());
      EXPECT_EQ(file, want);
    }
    EXPECT_EQ(datafiles::Upload.DuplicateBlocks, c.duplicates);
    ASSERT_EQ(h.dialogs.boxes.size(), c.warning ? 1u : 0u);
    if (c.warning) {
      EXPECT_EQ(h.dialogs.boxes[0].caption, "Run.008 - File Upload Error");
      EXPECT_EQ(h.dialogs.boxes[0].text, c.warning);
    }
    EXPECT_EQ(main().UpLoadRun->Caption(), "Upload is Complete");
  }
}

TEST_F(UploadRoad, CancelDuringTheFirstOfTwoFilesEndsAfterIt) {
  ASSERT_NO_FATAL_FAILURE(Connect({MakeRun(1, 6000), MakeRun(2, 3000)}));
  ASSERT_NO_FATAL_FAILURE(Upload({0, 1}));
  ASSERT_TRUE(h.RunUntil([] { return datafiles::Upload.UploadReceivedBytes > 0; }, 5000));
  main().BTCancelUpload->UserClick();
  ASSERT_TRUE(Ended());
  EXPECT_EQ(main().UpLoadRun->Caption(), "Upload Cancelled");
  EXPECT_FALSE(std::filesystem::exists(RunPath(2)));
  // The logger sent the end block next: the first file is kept as it came, said to be
  // partial, and not taken for a whole run.
  const Bytes kept = ReadFile(RunPath(1));
  ASSERT_LT(kept.size(), 6000u);
  EXPECT_EQ(kept, Bytes(runs.Runs()[0].file.begin(), runs.Runs()[0].file.begin() + kept.size()));
  ASSERT_EQ(h.dialogs.boxes.size(), 1u);
  EXPECT_EQ(h.dialogs.boxes[0].caption, "Upload Cancelled");
  EXPECT_EQ(h.dialogs.boxes[0].text,
            platform::Format("The upload was cancelled: %s is partial (%zu of 6000 bytes), kept "
                             "as received and not extracted",
                             RunPath(1).c_str(), kept.size()));
  EXPECT_FALSE(std::filesystem::exists(h.folder + "/Battery.001"));
  h.Run(5000);
  EXPECT_FALSE(std::filesystem::exists(RunPath(2)));
}

// The logger port hangs up in the middle of a file, the only one of its batch, the first
// of two or the last: the batch ends within a second, with every byte that came on disk
// and the warning of a short file, never as complete, and asks for nothing more.
struct HangUpCase {
  const char* name;
  std::vector<size_t> sizes;  // the runs of the batch, numbered from 1
  int during;                 // the run under way at the hang-up
};

void PrintTo(const HangUpCase& c, std::ostream* os) {
  *os << c.name;
}

class UploadHangUp : public UploadRoad, public ::testing::WithParamInterface<HangUpCase> {};

TEST_P(UploadHangUp, EndsTheBatchWithinASecondWithTheBytesKept) {
  const HangUpCase& c = GetParam();
  std::vector<sim::SimRun> logged;
  for (size_t k = 0; k < c.sizes.size(); ++k)
    logged.push_back(MakeRun(static_cast<int16_t>(k + 1), c.sizes[k]));
  ASSERT_NO_FATAL_FAILURE(Connect(logged));
  if (c.sizes.size() == 1)
    ASSERT_NO_FATAL_FAILURE(Upload({0}));
  else
    ASSERT_NO_FATAL_FAILURE(Upload({0, 1}));
  const std::string name = platform::Format("run.%03d", c.during);
  ASSERT_TRUE(h.RunUntil(
      [&] {
        return datafiles::Upload.UploadFileName == name &&
               datafiles::Upload.UploadReceivedBytes > 5000;
      },
      20000));
  testing::internal::CaptureStderr();  // the port layer reports the hang-up there
  sim.HangUp();
  const int64_t hungUpAt = h.clock.UtcMilliseconds();
  const uint32_t before = datafiles::Upload.UploadReceivedBytes;
  const bool ended = Ended(5000);
  testing::internal::GetCapturedStderr();
  ASSERT_TRUE(ended) << "the batch waits for a logger that has gone";
  EXPECT_LE(h.clock.UtcMilliseconds() - hungUpAt, 1100);

  const Bytes& sent = runs.Runs()[static_cast<size_t>(c.during - 1)].file;
  const Bytes kept = ReadFile(RunPath(c.during));
  EXPECT_GE(kept.size(), before);
  EXPECT_EQ(kept.size(), datafiles::Upload.UploadReceivedBytes);
  ASSERT_LT(kept.size(), sent.size());
  EXPECT_EQ(kept, Prefix(sent, kept.size()));
  EXPECT_EQ(h.dialogs.CountCaption(platform::Format("Run.%03d - File Upload Error", c.during)), 1);
  ASSERT_FALSE(h.dialogs.boxes.empty());
  EXPECT_EQ(h.dialogs.boxes[0].text, kSmaller);
  EXPECT_EQ(main().UpLoadRun->Caption(), "Upload Cancelled");
  EXPECT_FALSE(main().TTimeout->Enabled());
  h.Run(5000);
  for (int later = c.during + 1; later <= static_cast<int>(c.sizes.size()); ++later)
    EXPECT_FALSE(std::filesystem::exists(RunPath(later)));
  EXPECT_EQ(datafiles::Upload.UploadFilesRemaining, 0);
  EXPECT_EQ(main().UpLoadRun->Caption(), "Upload Cancelled");
}

INSTANTIATE_TEST_SUITE_P(DuringEachFileOfABatch, UploadHangUp,
                         ::testing::Values(HangUpCase{"OnlyFile", {20000}, 1},
                                           HangUpCase{"FirstOfTwo", {20000, 3000}, 1},
                                           HangUpCase{"LastOfTwo", {3000, 20000}, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The logger hangs up just after a block left it. The block has been drained from the
// device already: it waits in the port's buffer, or, behind status records that came
// before it, in the receive buffer, when the pacing step looks. It is handed on before
// the batch ends, and is in the file. Behind two records, the tick before the pacing
// step reads nothing but hands on the second record: the buffer is not settled yet.
struct DrainedBlockCase {
  const char* name;
  int statusAhead;  // status records just ahead of the block
  int ticksBeforePacing;
};

void PrintTo(const DrainedBlockCase& c, std::ostream* os) {
  *os << c.name;
}

class UploadHangUpAfterABlock : public UploadRoad,
                                public ::testing::WithParamInterface<DrainedBlockCase> {};

TEST_P(UploadHangUpAfterABlock, KeepsThatBlockInTheFile) {
  const DrainedBlockCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Connect({MakeRun(1, 5000)}));
  sim.SetStatusIntervalMs(0);
  ASSERT_NO_FATAL_FAILURE(Upload({0}));
  bool statusSent = false;
  h.between = [&] {
    // Queued before the simulator reads the first block's acknowledgement.
    if (!statusSent && datafiles::Upload.UploadReceivedBytes > 0) {
      for (int k = 0; k < c.statusAhead; ++k) sim.SendStatusNow();
      statusSent = true;
    }
    sim.Service();
  };
  ASSERT_TRUE(h.RunUntil([] { return datafiles::Upload.UploadReceivedBytes > 0; }, 5000));
  ASSERT_EQ(datafiles::Upload.UploadReceivedBytes, 1026u);

  // The simulator alone goes on until the next block is on the line; the program's timers
  // do not tick meanwhile.
  for (int k = 0; k < 400 && !(runs.BlocksSent() == 2 && sim.QueuedBytes() == 0); ++k) {
    h.clock.Advance(5);
    sim.Service();
  }
  ASSERT_EQ(runs.BlocksSent(), 2);
  platform::SerialPort& port = kvlink::PortSlots[kvlink::kLoggerSlot].port;
  const size_t expected = sim::kBlockDataRoom + 10 + static_cast<size_t>(c.statusAhead) * 132;
  ASSERT_TRUE(testsupport::WaitUntil([&] {
    port.Drain();
    return port.Buffered() >= expected;
  }));
  testing::internal::CaptureStderr();  // the port layer reports the hang-up there
  sim.HangUp();
  const bool vanished = testsupport::WaitUntil([&] {
    port.Drain();
    return port.Vanished();
  });
  testing::internal::GetCapturedStderr();
  ASSERT_TRUE(vanished);

  // In an event loop the second's timer may come before the next 5 ms tick.
  for (int k = 0; k < c.ticksBeforePacing; ++k) main().Timer10msTimer(nullptr);
  main().UploadPacingStep();
  h.between = [this] { sim.Service(); };
  ASSERT_TRUE(Ended(3000));
  EXPECT_EQ(ReadFile(RunPath(1)), Prefix(runs.Runs()[0].file, 2052));
  EXPECT_EQ(datafiles::Upload.UploadReceivedBytes, 2052u);
  EXPECT_EQ(h.dialogs.CountCaption("Run.001 - File Upload Error"), 1);
  EXPECT_EQ(main().UpLoadRun->Caption(), "Upload Cancelled");
}

INSTANTIATE_TEST_SUITE_P(InThePortOrTheReceiveBuffer, UploadHangUpAfterABlock,
                         ::testing::Values(DrainedBlockCase{"InThePort", 0, 0},
                                           DrainedBlockCase{"BehindAStatusRecord", 1, 1},
                                           DrainedBlockCase{"BehindTwoStatusRecords", 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The size check is exact: one byte off the listed size either way is reported.
TEST_F(UploadRoad, AFileOneByteOffItsListedSizeSaysSo) {
  struct Case {
    int listedMinusSent;
    const char* warning;  // nullptr: none
  };
  const Case cases[] = {{1, kSmaller}, {-1, "File Sent is Bigger than Expected"}, {0, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.listedMinusSent);
    sim::SimRun run = MakeRun(4, 2500);
    run.listedSize = static_cast<uint32_t>(2500 + c.listedMinusSent);
    ASSERT_NO_FATAL_FAILURE(Connect({run}));
    std::filesystem::remove(RunPath(4));  // else the batch asks before writing it over
    h.dialogs.boxes.clear();
    main().LBProfiles->SetSelected(0, false);
    ASSERT_NO_FATAL_FAILURE(Upload({0}));
    ASSERT_TRUE(Ended());
    EXPECT_EQ(ReadFile(RunPath(4)), run.file);
    ASSERT_EQ(h.dialogs.boxes.size(), c.warning ? 1u : 0u);
    if (c.warning) {
      EXPECT_EQ(h.dialogs.boxes[0].caption, "Run.004 - File Upload Error");
      EXPECT_EQ(h.dialogs.boxes[0].text, c.warning);
    }
    // Extracted all the same.
    EXPECT_TRUE(std::filesystem::exists(h.folder + "/Battery.004"));
    std::filesystem::remove(h.folder + "/Battery.004");
    EXPECT_EQ(main().UpLoadRun->Caption(), "Upload is Complete");
  }
}

// A file that stops coming before its end block (its second block arrives damaged and is
// never sent again) waits for Cancel, which ends it once its silence passes one block's
// time and 4.5 s: a press early in the silence is kept and acted on then, without a second
// press; a press after that time ends it at once.
class StalledUpload : public UploadRoad, public ::testing::WithParamInterface<int64_t> {};

TEST_P(StalledUpload, EndsOnCancelOnceTheSilenceIsLongEnough) {
  const int64_t stall = datafiles::StallMilliseconds(115200);
  const int64_t pressAfter = GetParam() >= 0 ? GetParam() : stall + 500;
  ASSERT_NO_FATAL_FAILURE(Connect({MakeRun(1, 3000), MakeRun(2, 3000)}));
  sim::RunFaults f;
  f.badChecksumBlock = 1;  // never acknowledged, never sent again
  runs.SetFaults(f);
  ASSERT_NO_FATAL_FAILURE(Upload({0, 1}));
  ASSERT_TRUE(h.RunUntil([] { return datafiles::Upload.UploadReceivedBytes > 0; }, 5000));
  const int64_t silentFrom = h.clock.UtcMilliseconds();
  h.Run(pressAfter);
  ASSERT_NE(datafiles::Upload.UploadFilesRemaining, 0) << "no end block ever comes";
  ASSERT_NE(main().LBOperation->Caption(), "Standby");
  main().BTCancelUpload->UserClick();
  if (pressAfter > stall) {
    EXPECT_EQ(datafiles::Upload.UploadFilesRemaining, 0) << "ended at the press";
  } else {
    EXPECT_NE(datafiles::Upload.UploadFilesRemaining, 0) << "too early to be a stall";
    h.Run(stall - pressAfter - 5);
    EXPECT_NE(datafiles::Upload.UploadFilesRemaining, 0) << "ended before the silence was long";
    ASSERT_TRUE(Ended(1100)) << "the press was lost";
    EXPECT_LE(h.clock.UtcMilliseconds() - silentFrom, stall + 1000);
  }
  EXPECT_EQ(main().UpLoadRun->Caption(), "Upload Cancelled");
  EXPECT_EQ(ReadFile(RunPath(1)), Prefix(runs.Runs()[0].file, 1026));
  EXPECT_EQ(h.dialogs.CountCaption("Run.001 - File Upload Error"), 0);
  ASSERT_EQ(h.dialogs.CountCaption("Upload Cancelled"), 1);
  EXPECT_EQ(h.dialogs.boxes.back().text,
            "The upload was cancelled: " + RunPath(1) +
                " is partial (1026 of 3000 bytes), kept as received and not extracted");
  EXPECT_FALSE(main().TTimeout->Enabled());
  // The logger, still waiting for the damaged block's acknowledgement, is told to stop as
  // the Stop button tells it, and leaves Upload without the operator's help: its next
  // status shows it in Standby, and its directory can be asked for at once.
  ASSERT_TRUE(h.RunUntil([&] { return main().LBOperation->Caption() == "Standby"; }, 3000));
  const auto commands = sim.Commands();
  EXPECT_EQ(std::count_if(commands.begin(), commands.end(),
                          [](const auto& c) { return c.code == sim::kCmdStop; }),
            1);
  EXPECT_EQ(sim.StopTexts(), std::vector<std::string>{"    BREAKBREAKBREAK"});
  EXPECT_FALSE(runs.Sending());
  h.Run(5000);
  EXPECT_FALSE(std::filesystem::exists(RunPath(2)));
  EXPECT_EQ(UploadRequests(), 1);
  h.dialogs.boxes.clear();
  main().BTGetDirectory->UserClick();
  EXPECT_TRUE(h.dialogs.boxes.empty()) << h.dialogs.boxes[0].text;
  ASSERT_TRUE(h.RunUntil([&] { return main().LBProfiles->Count() == 2; }, 3000));
  // And the next upload is answered.
  runs.SetFaults({});
  main().LBProfiles->SetSelected(0, false);
  ASSERT_NO_FATAL_FAILURE(Upload({1}));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(ReadFile(RunPath(2)), runs.Runs()[1].file);
}

// Cancel pressed one second into the silence, or after the silence is long enough (-1).
INSTANTIATE_TEST_SUITE_P(PressedEarlyOrLate, StalledUpload, ::testing::Values(1000, -1),
                         [](const auto& info) {
                           return std::string(info.param < 0 ? "Late" : "OneSecondIn");
                         });

// Cancel pressed after a file's last byte came but before its end block: the file is
// whole, so it is extracted as any whole file and said to be partial nowhere; the batch
// ends there.
TEST_F(UploadRoad, ACancelAfterAFilesLastByteKeepsItWholeAndExtractsIt) {
  ASSERT_NO_FATAL_FAILURE(Connect({MakeRun(1, 2500), MakeRun(2, 3000)}));
  ASSERT_NO_FATAL_FAILURE(Upload({0, 1}));
  ASSERT_TRUE(h.RunUntil([] { return datafiles::Upload.UploadReceivedBytes == 2500; }, 5000));
  ASSERT_TRUE(datafiles::Upload.UploadFile.IsOpen()) << "its end block is still to come";
  main().BTCancelUpload->UserClick();
  ASSERT_TRUE(Ended());
  EXPECT_EQ(ReadFile(RunPath(1)), runs.Runs()[0].file);
  EXPECT_TRUE(std::filesystem::exists(h.folder + "/Battery.001"));
  EXPECT_TRUE(h.dialogs.boxes.empty()) << h.dialogs.boxes[0].caption;
  EXPECT_EQ(main().UpLoadRun->Caption(), "Upload Cancelled");
  h.Run(5000);
  EXPECT_FALSE(std::filesystem::exists(RunPath(2)));
}

// A box at a file's end is up inside the receive step, which the program holds until OK:
// what the logger sends waits in the port meanwhile. The watchdog counts none of those
// seconds: ten of them, with the baud search on, colour nothing and step nothing, and the
// batch goes on after OK with nothing lost.
TEST_F(UploadRoad, ABoxAtAFilesEndIsNoSilenceOfTheLink) {
  sim::SimRun first = MakeRun(1, 2500);
  first.listedSize = 3000;  // "Smaller" at its end
  ASSERT_NO_FATAL_FAILURE(Connect({first, MakeRun(2, 3000)}));
  main().HideLoggerPortSetupGroup();
  ASSERT_NO_FATAL_FAILURE(Upload({0, 1}));
  bool held = false;
  h.dialogs.whileOpen = [&](const testsupport::RecordedBox& box) {
    if (box.caption != "Run.001 - File Upload Error") return;
    EXPECT_TRUE(kvlink::Receive.StepRunning);
    main().AutoBaudRateDetection->UserClick();
    h.Run(10000);
    held = true;
    EXPECT_EQ(main().LoggerPortCB->GetColor(), toolkit::Color::clWindow);
    EXPECT_EQ(main().LoggerSetupCB->GetColor(), toolkit::Color::clWindow);
    EXPECT_EQ(main().PLoggerPort->GetColor(), toolkit::Color::clBtnFace);
    EXPECT_EQ(kvlink::PortSlots[kvlink::kLoggerSlot].lineSettings.baud, 115200);
    EXPECT_EQ(main().LoggerSetupCB->Text(), "115200");
    EXPECT_TRUE(main().AutoBaudRateDetection->Checked());
  };
  ASSERT_TRUE(Ended());
  EXPECT_TRUE(held);
  EXPECT_EQ(ReadFile(RunPath(1)), runs.Runs()[0].file);
  EXPECT_EQ(ReadFile(RunPath(2)), runs.Runs()[1].file);
  EXPECT_EQ(main().UpLoadRun->Caption(), "Upload is Complete");
  EXPECT_FALSE(main().AutoBaudRateDetection->Checked()) << "ended by the first packet after OK";
  EXPECT_EQ(main().LoggerPortCB->GetColor(), toolkit::Color::clWindow);
}

// A run file's write fails (the disk is full) and its box, raised inside the receive step,
// is left up longer than a stalled file's time. The program holds that step until OK, so
// the file under way does not end beneath the box, whatever happens on the line
// meanwhile: Cancel was pressed before the failing block came, and the logger's end
// block waits in the port; or the logger hangs up as the box opens. After OK the batch
// ends as cancelled, the file holding what fitted, and says so to the end.
struct WriteFailureBoxCase {
  const char* name;
  bool cancelFirst;
  bool hangUpUnderTheBox;
};

void PrintTo(const WriteFailureBoxCase& c, std::ostream* os) {
  *os << c.name;
}

class UploadWriteFailureBox : public UploadRoad,
                              public ::testing::WithParamInterface<WriteFailureBoxCase> {};

TEST_P(UploadWriteFailureBox, EndsNoFileUnderTheBoxAndTheBatchAsCancelled) {
  const WriteFailureBoxCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Connect({MakeRun(1, 5000), MakeRun(2, 3000)}));
  sim.SetStatusIntervalMs(0);  // nothing on the line but the upload
  platform::SerialPort& port = kvlink::PortSlots[kvlink::kLoggerSlot].port;
  // The event loop's watch drains the port while a box is up, and so sees a hang-up.
  h.between = [&] {
    sim.Service();
    port.Drain();
  };
  ASSERT_NO_FATAL_FAILURE(Upload({0, 1}));
  ASSERT_TRUE(h.RunUntil([] { return datafiles::Upload.UploadReceivedBytes > 0; }, 5000));
  ASSERT_EQ(datafiles::Upload.UploadReceivedBytes, 1026u);
  if (c.cancelFirst) main().BTCancelUpload->UserClick();  // long before any stall
  ASSERT_TRUE(datafiles::Upload.UploadFile.IsOpen());

  std::optional<testsupport::FileSizeLimit> full(std::in_place, 1026);  // no room for block 2
  const int64_t stall = datafiles::StallMilliseconds(115200);
  bool held = false;
  h.dialogs.whileOpen = [&](const testsupport::RecordedBox& box) {
    if (box.text != "The Run File could not be Written") return;
    full.reset();
    EXPECT_TRUE(kvlink::Receive.StepRunning);
    if (c.hangUpUnderTheBox) {
      testing::internal::CaptureStderr();  // the port layer reports the hang-up there
      sim.HangUp();
    }
    h.Run(2 * stall);
    if (c.hangUpUnderTheBox) {
      testing::internal::GetCapturedStderr();
      EXPECT_TRUE(port.Vanished()) << "the watch saw the hang-up";
    } else {
      EXPECT_EQ(port.Buffered(), sim::kBlockDataRoom + 10u) << "the end block waits";
    }
    EXPECT_TRUE(datafiles::Upload.UploadFile.IsOpen()) << "the file ended under the box";
    EXPECT_NE(datafiles::Upload.UploadFilesRemaining, 0);
    held = true;
  };
  ASSERT_TRUE(Ended(5000));
  EXPECT_TRUE(held);
  EXPECT_EQ(ReadFile(RunPath(1)), Prefix(runs.Runs()[0].file, 1026));
  EXPECT_EQ(datafiles::Upload.UploadReceivedBytes, 1026u);
  // The short file is said once its end came, after OK, not in a box over the first.
  std::vector<std::string> boxes;
  for (const auto& box : h.dialogs.boxes)
    boxes.push_back(
        platform::Format("%d %s | %s", box.depth, box.caption.c_str(), box.text.c_str()));
  EXPECT_EQ(boxes, (std::vector<std::string>{
                       "1 Run.001 - File Upload Error | The Run File could not be Written",
                       std::string("1 Run.001 - File Upload Error | ") + kSmaller}));
  EXPECT_EQ(main().UpLoadRun->Caption(), "Upload Cancelled");
  h.Run(3000);
  EXPECT_EQ(main().UpLoadRun->Caption(), "Upload Cancelled");
  EXPECT_FALSE(std::filesystem::exists(RunPath(2)));
  EXPECT_EQ(UploadRequests(), 1);
}

INSTANTIATE_TEST_SUITE_P(CancelledOrHungUp, UploadWriteFailureBox,
                         ::testing::Values(WriteFailureBoxCase{"CancelPressedBefore", true, false},
                                           WriteFailureBoxCase{"HangUpUnderTheBox", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A one-run batch writes its run's own name whatever was typed in the save dialog (only
// the folder is taken). The dialog asks nothing, so the only question is about the file
// written, when it holds something, with the batch's question; the typed file is left.
TEST_F(UploadRoad, AOneRunBatchUnderATypedNameAsksAboutTheFileItWrites) {
  struct Case {
    const char* name;
    const char* existing;  // what run.002 holds before
    Answer answer;
    bool asked, written;
    const char* status;
  };
  const Case cases[] = {
      {"Yes", "\1\2\3", Answer::Yes, true, true, "Upload is Complete"},
      {"No", "\1\2\3", Answer::No, true, false, "Upload is Complete"},
      {"Cancel", "\1\2\3", Answer::Cancel, true, false, "Upload Cancelled"},
      {"an empty file", "", Answer::Yes, false, true, "Upload is Complete"},
  };
  ASSERT_NO_FATAL_FAILURE(Connect({MakeRun(1, 2000), MakeRun(2, 2000)}));
  const Bytes typedFile{7, 7};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string existing = c.existing;
    std::ofstream(RunPath(2), std::ios::binary) << existing;
    std::ofstream(RunPath(1), std::ios::binary).write("\7\7", 2);
    h.dialogs.boxes.clear();
    sim.ClearCommands();
    if (c.asked) h.dialogs.QueueAnswer(c.answer);
    main().UpLoadRun->SetCaption("");
    main().LBProfiles->SetSelected(0, false);
    main().LBProfiles->SetSelected(1, false);
    ASSERT_NO_FATAL_FAILURE(Upload({1}, "run.001"));
    EXPECT_EQ(h.dialogs.fileRequests.back().fileName, "run.002");
    EXPECT_FALSE(h.dialogs.fileRequests.back().overwritePrompt) << "it would ask about run.001";
    ASSERT_TRUE(Ended());
    ASSERT_EQ(h.dialogs.boxes.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(h.dialogs.boxes[0].text, OverwriteQuestion(2));
      EXPECT_EQ(h.dialogs.boxes[0].buttons, toolkit::Buttons::YesNoCancel);
    }
    EXPECT_EQ(ReadFile(RunPath(2)),
              c.written ? runs.Runs()[1].file : Bytes(existing.begin(), existing.end()));
    EXPECT_EQ(ReadFile(RunPath(1)), typedFile) << "the typed name is not written";
    EXPECT_EQ(UploadRequests(), c.written ? 1 : 0);
    EXPECT_EQ(main().UpLoadRun->Caption(), c.status);
  }
}

// Every existing file of a batch asks, the last one too: an older deployment's run of the
// same number is not written over without a word.
TEST_F(UploadRoad, EveryExistingFileOfABatchAsksBeforeItIsWrittenOver) {
  struct Case {
    std::vector<Answer> answers;
    bool firstWritten, secondWritten;
    const char* status;
  };
  ASSERT_NO_FATAL_FAILURE(Connect({MakeRun(1, 2000), MakeRun(2, 2000)}));
  const Case cases[] = {
      {{Answer::Yes, Answer::Yes}, true, true, "Upload is Complete"},
      {{Answer::No, Answer::Yes}, false, true, "Upload is Complete"},
      {{Answer::Yes, Answer::No}, true, false, "Upload is Complete"},
      {{Answer::No, Answer::No}, false, false, "Upload is Complete"},
      {{Answer::Cancel}, false, false, "Upload Cancelled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    const Bytes old{1, 2, 3};
    for (int n : {1, 2}) std::ofstream(RunPath(n), std::ios::binary).write("\1\2\3", 3);
    h.dialogs.boxes.clear();
    for (Answer a : c.answers) h.dialogs.QueueAnswer(a);
    main().UpLoadRun->SetCaption("");
    main().LBProfiles->SetSelected(0, false);
    main().LBProfiles->SetSelected(1, false);
    ASSERT_NO_FATAL_FAILURE(Upload({0, 1}));
    ASSERT_TRUE(Ended());
    for (size_t k = 0; k < c.answers.size(); ++k) {
      EXPECT_EQ(h.dialogs.boxes[k].text, OverwriteQuestion(static_cast<int>(k + 1)));
      EXPECT_EQ(h.dialogs.boxes[k].caption, "");
      EXPECT_EQ(h.dialogs.boxes[k].buttons, toolkit::Buttons::YesNoCancel);
    }
    EXPECT_TRUE(h.dialogs.beeps.empty());
    EXPECT_EQ(ReadFile(RunPath(1)), c.firstWritten ? runs.Runs()[0].file : old);
    EXPECT_EQ(ReadFile(RunPath(2)), c.secondWritten ? runs.Runs()[1].file : old);
    EXPECT_EQ(main().UpLoadRun->Caption(), c.status);
    h.dialogs.beeps.clear();
  }
  // A one-file batch over an existing file under its proposed name: the save dialog does
  // not ask, the batch does, once.
  std::ofstream(RunPath(2), std::ios::binary).write("\1\2\3", 3);
  h.dialogs.boxes.clear();
  h.dialogs.QueueAnswer(Answer::Yes);
  main().LBProfiles->SetSelected(0, false);
  main().LBProfiles->SetSelected(1, false);
  ASSERT_NO_FATAL_FAILURE(Upload({1}));
  EXPECT_FALSE(h.dialogs.fileRequests.back().overwritePrompt);
  ASSERT_TRUE(Ended());
  ASSERT_EQ(h.dialogs.boxes.size(), 1u);
  EXPECT_EQ(h.dialogs.boxes[0].text, OverwriteQuestion(2));
  EXPECT_EQ(ReadFile(RunPath(2)), runs.Runs()[1].file);
}

}  // namespace
