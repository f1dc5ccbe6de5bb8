// Get Logger Directory, the entries and the upload's handlers in the headless
// application, with the logger port closed: the refusals and their order, the table
// limits, the mismatch warning, and the upload's decisions on faults.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "datafiles/RunDirectory.h"
#include "datafiles/Upload.h"
#include "link/ReceiveStep.h"
#include "monitor/StatusDisplay.h"
#include "sim/SimRuns.h"
#include "support/AppHarness.h"
#include "support/EndsWithin.h"
#include "support/FileSizeLimit.h"
#include "support/NotRegularFiles.h"

namespace {

using datafiles::RunDirectory;
using datafiles::Upload;
using testsupport::AppHarness;
using testsupport::EndsWithin;

class RunHandlers : public ::testing::Test {
 protected:
  forms::TForm1& main() { return h.main(); }
  void Standby() { monitor::StatusDisplay.CurrentLoggerState = 9; }
  void Entry(int16_t run, uint32_t size) {
    sim::SimRun r;
    r.runNumber = run;
    r.listedSize = size;
    const auto bytes = sim::EncodeDirectoryEntry(r);
    std::copy(bytes.begin(), bytes.end(), kvlink::Receive.ReceivedDirectoryEntry.begin());
    main().AddRunDirectoryEntry();
  }
  void Block(uint16_t number, int16_t count, uint8_t fill = 0x5A) {
    std::vector<uint8_t> data(1026, fill);
    const auto bytes = sim::EncodeUploadBlock(number, count, data.data(), data.size());
    std::copy(bytes.begin(), bytes.end(), kvlink::Receive.ReceivedUploadBlock.begin());
    main().HandleUploadBlock();
  }
  // Selects the lines, presses Upload with the save dialog accepted in the folder under
  // the name it proposes, and runs the pacing step once.
  void StartBatch(std::initializer_list<int> lines) {
    for (int line : lines) main().LBProfiles->SetSelected(line, true);
    h.dialogs.QueueProposedNameIn(h.folder);
    main().BTUploadClick(nullptr);
    main().UploadPacingStep();
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> t;
    for (const auto& b : h.dialogs.boxes) t.push_back(b.caption + " | " + b.text);
    return t;
  }

  AppHarness h;
};

using Texts = std::vector<std::string>;

TEST_F(RunHandlers, GetDirectoryRefusesAnUploadFirstThenALoggerNotInStandby) {
  struct Case {
    int16_t state;
    int32_t remaining;
    const char* box;  // nullptr: the request goes ahead
  };
  const Case cases[] = {
      {9, 1, "Unable to comply | Upload in progress"},
      {2, 1, "Unable to comply | Upload in progress"},
      {2, 0, "Directory Error | The ??? Must be in Standby before the Directory can be Retrieved"},
      {6, 0, "Directory Error | The ??? Must be in Standby before the Directory can be Retrieved"},
      {9, 0, nullptr},
      {30, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    Entry(3, 100);
    RunDirectory.DirectoryWarningShown = 1;
    monitor::StatusDisplay.CurrentLoggerState = c.state;
    Upload.UploadFilesRemaining = c.remaining;
    h.dialogs.boxes.clear();
    main().BTGetDirectoryClick(nullptr);
    EXPECT_EQ(RunDirectory.DirectoryWarningShown, 0) << "cleared, refused or not";
    if (c.box) {
      EXPECT_EQ(Boxes(), Texts{c.box});
      EXPECT_NE(main().LBProfiles->Count(), 0);
    } else {
      EXPECT_TRUE(h.dialogs.boxes.empty());
      EXPECT_EQ(main().LBProfiles->Count(), 0);
      EXPECT_EQ(RunDirectory.RunDirectoryCount, 0);
      EXPECT_EQ(RunDirectory.RunNumbers[0], 0);
      EXPECT_EQ(Upload.UploadFilesRemaining, 0);
    }
  }
}

TEST_F(RunHandlers, RunNumbersAbove511AndA513thEntryAreDropped) {
  Standby();
  main().BTGetDirectoryClick(nullptr);
  for (int16_t run : {511, -4, 512, 32767, -32768}) Entry(run, 10);
  EXPECT_EQ(RunDirectory.RunDirectoryCount, 3);
  EXPECT_EQ(RunDirectory.RunNumbers[0], 511);
  EXPECT_EQ(RunDirectory.RunNumbers[1], -4);
  EXPECT_EQ(RunDirectory.RunNumbers[2], -32768);
  EXPECT_EQ(h.dialogs.CountCaption("File System Overload"), 2);
  EXPECT_EQ(main().CSError->Caption(), "Run Number: -32768") << "shown for every entry";
  for (int k = 3; k < 512; ++k) Entry(1, 10);
  EXPECT_EQ(RunDirectory.RunDirectoryCount, 512);
  Entry(2, 10);
  EXPECT_EQ(RunDirectory.RunDirectoryCount, 512);
  EXPECT_EQ(main().LBProfiles->Count(), 512);
  EXPECT_EQ(h.dialogs.CountCaption("File System Overload"), 3);
}

TEST_F(RunHandlers, AnEntryAfterTheListWasEmptiedWarnsOncePerPress) {
  Standby();
  main().BTGetDirectoryClick(nullptr);
  Entry(1, 10);
  Entry(2, 20);
  main().LBProfiles->Clear();  // as a page change or Clear Logger Memory leaves it
  Entry(3, 30);
  Entry(4, 40);
  EXPECT_EQ(h.dialogs.CountCaption("**** Warning - Run Directory Error ****"), 1);
  EXPECT_EQ(h.dialogs.boxes.back().text,
            "The Logger Directory maybe missing files, Press 'Get Logger Directory' to Reload");
  // The lines name their entries: an upload of the first line is run 3, not run 1.
  StartBatch({0});
  EXPECT_EQ(h.dialogs.fileRequests.back().fileName, "run.003");
  EXPECT_EQ(RunDirectory.RunSelected[2], 1);
  EXPECT_EQ(RunDirectory.RunSelected[0], 0);
  EXPECT_EQ(Upload.UploadFileName, "run.003");
  EXPECT_EQ(Upload.UploadExpectedBytes, 30u);
}

TEST_F(RunHandlers, ClearMemoryAndTheUploadPageEmptyTheListNeverTheTables) {
  struct Case {
    const char* name;
    std::function<void()> empty;
  };
  const Case cases[] = {
      {"clear memory",
       [this] {
         h.dialogs.QueueAnswer(toolkit::Answer::Yes);
         main().BTClearMemory->UserClick();
       }},
      {"page change", [this] { main().Tabs->UserChoosePage(3); }},
  };
  main().MenuAdvanced->UserClick();  // a mode that shows the pages
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    main().Tabs->UserChoosePage(0);
    Standby();
    main().BTGetDirectoryClick(nullptr);
    Entry(6, 60);
    c.empty();
    EXPECT_EQ(main().LBProfiles->Count(), 0);
    EXPECT_EQ(main().LBProfiles->Number(0), -1);
    EXPECT_EQ(RunDirectory.RunDirectoryCount, 1);
    EXPECT_EQ(RunDirectory.RunNumbers[0], 6);
    EXPECT_EQ(RunDirectory.RunSizes[0], 60u);
  }
}

TEST_F(RunHandlers, UploadStartsOnlyWithRunsThatHoldData) {
  Standby();
  main().BTGetDirectoryClick(nullptr);
  Entry(1, 0);
  Entry(2, 0);
  Entry(3, 0x80000000u);  // 2 GiB is a run, not an empty one
  for (int line : {0, 1}) main().LBProfiles->SetSelected(line, true);
  main().BTUploadClick(nullptr);
  EXPECT_TRUE(h.dialogs.fileRequests.empty());
  EXPECT_TRUE(h.dialogs.boxes.empty());
  EXPECT_EQ(Upload.UploadFilesRemaining, 0);

  main().ExtractFilesRG->SetItemIndex(-1);
  main().BTUploadClick(nullptr);
  EXPECT_EQ(Boxes(), Texts{"Unable to comply | Please Select the File Types To Be Extracted"});
  main().ExtractFilesRG->SetItemIndex(1);
  StartBatch({2});
  EXPECT_EQ(Upload.ExtractOption, 1);
  EXPECT_EQ(Upload.UploadFilesRemaining, 1);
  EXPECT_EQ(Upload.UploadProgressDivisor, 1000000u);
  EXPECT_EQ(main().UpLoadPB->Max(), 2147);
  h.dialogs.boxes.clear();
  main().BTUploadClick(nullptr);
  EXPECT_EQ(Boxes(), Texts{"Unable to comply | Upload in progress"});
}

TEST_F(RunHandlers, ACancelPressedWhileNoBatchRanDoesNotCutTheNext) {
  Standby();
  main().BTGetDirectoryClick(nullptr);
  Entry(1, 10);
  Entry(2, 10);
  main().BTCancelUploadClick(nullptr);
  StartBatch({0, 1});
  Block(1, 10);
  Block(2, 0);
  EXPECT_EQ(Upload.UploadFilesRemaining, 1) << "the batch goes on to its second file";
  EXPECT_EQ(main().UpLoadRun->Caption(), "run.001");
}

TEST_F(RunHandlers, BlocksWithoutAFileOrDataChangeNothingButTheAck) {
  Standby();
  main().BTGetDirectoryClick(nullptr);
  Entry(1, 2000);
  Block(1, 100);  // no file open: dropped
  EXPECT_FALSE(Upload.LastBlockNumber.has_value());
  StartBatch({0});
  for (int16_t count : {-1, -32768, 1027, 32767}) Block(9, count);
  EXPECT_EQ(Upload.UploadReceivedBytes, 0u);
  EXPECT_EQ(Upload.UploadState, 1);
  EXPECT_EQ(Upload.DuplicateBlocks, 0);
  Block(10, 1000);
  Block(10, 1000);  // a repeat
  EXPECT_EQ(Upload.UploadReceivedBytes, 1000u);
  EXPECT_EQ(Upload.DuplicateBlocks, 1);
  EXPECT_EQ(Upload.UploadState, 2);
  EXPECT_EQ(main().UpLoadSize->Caption(), "File Size:  0 K");
  EXPECT_EQ(main().CSError->Caption(), "Duplicate Packets:  0") << "shown with the next new data";
  Block(11, 0);
  // The blocks' bytes are no run file: its extraction says so after the size check.
  EXPECT_EQ(Boxes(), (Texts{"Run.001 - File Upload Error | File Sent is Smaller than Expected",
                            "Run File Error | Unable to Process the Run"}));
  EXPECT_EQ(std::filesystem::file_size(h.folder + "/run.001"), 1000u);
}

TEST_F(RunHandlers, ABiggerFileIsReportedAndTheBatchEndsComplete) {
  Standby();
  main().BTGetDirectoryClick(nullptr);
  Entry(1, 1000);
  StartBatch({0});
  Block(1, 1026);
  Block(2, 0);
  // The blocks' bytes are no run file: its extraction says so after the size check.
  EXPECT_EQ(Boxes(), (Texts{"Run.001 - File Upload Error | File Sent is Bigger than Expected",
                            "Run File Error | Unable to Process the Run"}));
  EXPECT_EQ(main().UpLoadRun->Caption(), "Upload is Complete");
  EXPECT_EQ(Upload.UploadIdleTicks, datafiles::kUploadFinishedTicks);
  main().TTimeoutTimer(nullptr);
  EXPECT_FALSE(main().TTimeout->Enabled());
  EXPECT_EQ(Upload.UploadIdleTicks, 0);
}

// A folder that is gone meets every run of the batch alike: the first run that cannot
// be created says so and ends the batch, before the logger is asked for anything.
TEST_F(RunHandlers, ARunFileThatCannotBeCreatedInItsFolderEndsTheBatch) {
  Standby();
  main().BTGetDirectoryClick(nullptr);
  Entry(1, 100);
  Entry(2, 100);
  const std::string gone = h.folder + "/gone";
  std::filesystem::create_directory(gone);
  for (int line : {0, 1}) main().LBProfiles->SetSelected(line, true);
  h.dialogs.QueueFile(gone + "/run.xxx");
  main().BTUploadClick(nullptr);
  std::filesystem::remove(gone);
  main().UploadPacingStep();
  EXPECT_EQ(Boxes(), Texts{"Run.001 - File Upload Error | The Run File could not be Created"});
  EXPECT_EQ(Upload.UploadFilesRemaining, 0);
  EXPECT_FALSE(Upload.UploadFile.IsOpen());
  EXPECT_EQ(main().UpLoadRun->Caption(), "Upload Cancelled");
}

// A FIFO, a folder or a device at one run's name: a FIFO's open would wait for a reader
// for ever, and a device's would take the blocks nowhere. That run is refused without
// waiting, before the logger is asked for it, and the batch goes on with the next run;
// when it was the last, the batch ends there.
TEST_F(RunHandlers, ARunNameThatHoldsNoRegularFileIsSkippedAndTheBatchGoesOn) {
  Standby();
  main().BTGetDirectoryClick(nullptr);
  Entry(1, 100);
  Entry(2, 100);
  Entry(3, 100);
  const std::string refused = h.folder + "/run.002";
  const std::string refusal =
      "Run.002 - File Upload Error | The Run File could not be Created: " + refused;
  for (const testsupport::NotRegularFile& notRegular : testsupport::kNotRegularFiles) {
    SCOPED_TRACE(notRegular.kind);
    notRegular.make(refused);
    StartBatch({0, 1, 2});
    Block(1, 100);
    Block(2, 0);  // run.001 whole
    h.dialogs.boxes.clear();
    ASSERT_TRUE(EndsWithin(10, [&] { main().UploadPacingStep(); })) << "the open waited";
    main().UploadPacingStep();
    EXPECT_EQ(Boxes(), Texts{refusal + ": not a regular file (" + notRegular.kind + ")"});
    EXPECT_EQ(Upload.UploadFileName, "run.003") << "the run after it is asked for";
    EXPECT_EQ(Upload.UploadFilesRemaining, 1);
    EXPECT_EQ(RunDirectory.RunSelected[1], 0);
    Block(3, 100);
    Block(4, 0);
    EXPECT_EQ(Upload.UploadFilesRemaining, 0);
    EXPECT_EQ(main().UpLoadRun->Caption(), "Upload is Complete");
    EXPECT_EQ(std::filesystem::file_size(h.folder + "/run.001"), 100u);
    EXPECT_EQ(std::filesystem::file_size(h.folder + "/run.003"), 100u);

    // The refused run last of its batch: nothing is left pending.
    for (int line = 0; line < main().LBProfiles->Count(); ++line)
      main().LBProfiles->SetSelected(line, false);
    h.dialogs.boxes.clear();
    StartBatch({0, 1});
    Block(5, 100);
    Block(6, 0);
    h.dialogs.boxes.clear();
    main().UploadPacingStep();
    EXPECT_EQ(Boxes(), Texts{refusal + ": not a regular file (" + notRegular.kind + ")"});
    EXPECT_EQ(Upload.UploadFilesRemaining, 0);
    EXPECT_EQ(Upload.UploadRequestPending, 0);
    EXPECT_FALSE(Upload.UploadFile.IsOpen());
    EXPECT_EQ(main().UpLoadRun->Caption(), "Upload is Complete");
    std::error_code ec;  // a loop throws without one
    EXPECT_FALSE(std::filesystem::is_regular_file(refused, ec)) << "left as it was";

    for (int line = 0; line < main().LBProfiles->Count(); ++line)
      main().LBProfiles->SetSelected(line, false);
    for (const char* name : {"/run.001", "/run.002", "/run.002.back", "/run.003"})
      std::filesystem::remove(h.folder + name);
    h.dialogs.boxes.clear();
  }
}

TEST_F(RunHandlers, AFailedWriteWarnsOnceAndEndsTheBatchAtThatFilesEnd) {
  Standby();
  main().BTGetDirectoryClick(nullptr);
  Entry(1, 3000);
  Entry(2, 3000);
  StartBatch({0, 1});
  {
    testsupport::FileSizeLimit full(1026);  // the first block fits, no more
    Block(1, 1026);
    Block(2, 1026);
  }
  EXPECT_EQ(Upload.UploadReceivedBytes, 1026u) << "only written bytes count";
  EXPECT_EQ(std::filesystem::file_size(h.folder + "/run.001"), 1026u) << "what fitted is kept";
  EXPECT_EQ(h.dialogs.CountCaption("Run.001 - File Upload Error"), 1);
  EXPECT_EQ(Upload.UploadCancelRequested, 1);
  Block(3, 0);
  EXPECT_EQ(Upload.UploadFilesRemaining, 0);
  EXPECT_EQ(main().UpLoadRun->Caption(), "Upload Cancelled");
}

TEST_F(RunHandlers, ThePacingStepIsNotEnteredAgainWhileItsPromptIsOpen) {
  Standby();
  main().BTGetDirectoryClick(nullptr);
  Entry(1, 100);
  Entry(2, 100);
  std::ofstream(h.folder + "/run.001") << "old";
  int prompts = 0;
  h.dialogs.whileOpen = [&](const testsupport::RecordedBox&) {
    ++prompts;
    // Idle ticks pile up while the box is open; the nested pacing step must skip.
    Upload.UploadIdleTicks = 10;
    main().Timer1000msTimer(nullptr);
    main().Timer1000msTimer(nullptr);
  };
  StartBatch({0, 1});
  EXPECT_EQ(prompts, 1);
  EXPECT_EQ(Upload.UploadFileName, "run.001");
  EXPECT_FALSE(Upload.PacingRunning);
}

}  // namespace
