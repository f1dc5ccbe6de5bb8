// The run directory and the upload through the windows, against the simulated logger on
// a real pty at 115200: the list's lines, run files identical to the logger's, and each
// fault the link can bring.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "datafiles/RunDirectory.h"
#include "datafiles/Upload.h"
#include "link/PortSlots.h"
#include "platform/Format.h"
#include "sim/SimLogger.h"
#include "sim/SimRuns.h"
#include "support/AppHarness.h"
#include "support/RunFileBuilder.h"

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
  // Selects the lines and presses Upload, the folder chosen in the save dialog.
  void Upload(std::initializer_list<int> lines) {
    for (int line : lines) main().LBProfiles->UserSelect(line);
    h.dialogs.QueueFile(h.folder + "/run.xxx");
    main().BTUpload->UserClick();
    ASSERT_NE(datafiles::Upload.UploadFilesRemaining, 0);
  }
  bool Ended(int64_t ms = 30000) {
    return h.RunUntil([] { return datafiles::Upload.UploadFilesRemaining == 0; }, ms);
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
  // The logger sent the end block next: the first file is short, and said so.
  EXPECT_LT(ReadFile(RunPath(1)).size(), 6000u);
  EXPECT_EQ(h.dialogs.CountCaption("Run.001 - File Upload Error"), 1);
  h.Run(5000);
  EXPECT_FALSE(std::filesystem::exists(RunPath(2)));
}

TEST_F(UploadRoad, AStalledBatchEndsOnCancel) {
  ASSERT_NO_FATAL_FAILURE(Connect({MakeRun(1, 3000), MakeRun(2, 3000)}));
  sim::RunFaults f;
  f.badChecksumBlock = 1;  // never acknowledged, never sent again
  runs.SetFaults(f);
  ASSERT_NO_FATAL_FAILURE(Upload({0, 1}));
  ASSERT_TRUE(h.RunUntil([] { return datafiles::Upload.UploadReceivedBytes > 0; }, 5000));
  main().BTCancelUpload->UserClick();  // too early to be a stall: only asks
  EXPECT_NE(datafiles::Upload.UploadFilesRemaining, 0);
  h.Run(6000);
  EXPECT_NE(datafiles::Upload.UploadFilesRemaining, 0) << "no end block ever comes";
  main().BTCancelUpload->UserClick();
  EXPECT_EQ(datafiles::Upload.UploadFilesRemaining, 0);
  EXPECT_EQ(main().UpLoadRun->Caption(), "Upload Cancelled");
  EXPECT_EQ(ReadFile(RunPath(1)),
            Bytes(runs.Runs()[0].file.begin(), runs.Runs()[0].file.begin() + 1026));
  EXPECT_EQ(h.dialogs.CountCaption("Run.001 - File Upload Error"), 1);
  EXPECT_FALSE(main().TTimeout->Enabled());
  h.Run(5000);
  EXPECT_FALSE(std::filesystem::exists(RunPath(2)));
}

TEST_F(UploadRoad, TheOverwritePromptsThreeAnswers) {
  struct Case {
    Answer answer;
    bool firstWritten, secondWritten;
    const char* status;
  };
  ASSERT_NO_FATAL_FAILURE(Connect({MakeRun(1, 2000), MakeRun(2, 2000)}));
  for (const Case c : {Case{Answer::Yes, true, true, "Upload is Complete"},
                       Case{Answer::No, false, true, "Upload is Complete"},
                       Case{Answer::Cancel, false, false, "Upload Cancelled"}}) {
    const Bytes old{1, 2, 3};
    for (int n : {1, 2}) std::ofstream(RunPath(n), std::ios::binary).write("\1\2\3", 3);
    h.dialogs.boxes.clear();
    h.dialogs.QueueAnswer(c.answer);
    main().LBProfiles->SetSelected(0, false);
    main().LBProfiles->SetSelected(1, false);
    ASSERT_NO_FATAL_FAILURE(Upload({0, 1}));
    ASSERT_TRUE(Ended());
    // Only the first file asks: the last of a batch is written over without a question.
    ASSERT_EQ(h.dialogs.boxes.size(), 1u);
    EXPECT_EQ(h.dialogs.boxes[0].text,
              "File run.001 Exists ... Overwrite ?\n\n\tYes = Overwrite File\n\tNo = Skip "
              "file\n\tCancel = Abort Upload");
    EXPECT_EQ(h.dialogs.boxes[0].caption, "");
    EXPECT_EQ(h.dialogs.boxes[0].buttons, toolkit::Buttons::YesNoCancel);
    EXPECT_TRUE(h.dialogs.beeps.empty());
    EXPECT_EQ(ReadFile(RunPath(1)) == runs.Runs()[0].file, c.firstWritten);
    EXPECT_EQ(ReadFile(RunPath(2)) == runs.Runs()[1].file, c.secondWritten);
    if (!c.firstWritten) {
      EXPECT_EQ(ReadFile(RunPath(1)), old);
    }
    EXPECT_EQ(main().UpLoadRun->Caption(), c.status);
    h.dialogs.beeps.clear();
  }
}

}  // namespace
