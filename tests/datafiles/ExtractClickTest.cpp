// Parse Run Files on the real Upload page: the chosen run file is extracted beside itself
// with the radio group's option.
#include <gtest/gtest.h>

#include <filesystem>

#include "datafiles/Upload.h"
#include "support/AppHarness.h"
#include "support/RunFileBuilder.h"

namespace {

namespace fs = std::filesystem;

// SetUp writes one run file, run.012, into a runs subfolder of the harness folder. It holds a
// port-1 meter record, a battery record and a mux record, so an extraction beside it has a Port1
// file to write only when the option splits channels out.
class ExtractClick : public testing::Test {
 protected:
  void SetUp() override {
    runs_ = h.folder + "/runs";
    fs::create_directory(runs_);
    testsupport::RunFileBuilder run;
    run.Meter(1, {'p'}).Battery({'b'}).Mux(1, 10, {'m'});
    ASSERT_TRUE(run.WriteTo(runs_ + "/run.012"));
  }
  forms::TForm1& main() { return h.main(); }

  testsupport::AppHarness h;
  std::string runs_;
};

TEST_F(ExtractClick, TheChosenRunIsExtractedBesideItselfWithTheChosenOption) {
  struct Case {
    int item;
    bool portFile;
  };
  // Item 0 writes no Port1.012 and item 1 does; removing it first on each pass keeps the first
  // pass's file from satisfying the second.
  for (const Case c : {Case{0, false}, Case{1, true}}) {
    SCOPED_TRACE(c.item);
    fs::remove(runs_ + "/Port1.012");
    main().ExtractFilesRG->UserChoose(c.item);
    h.dialogs.QueueFile(runs_ + "/run.012");
    main().BTExtract->UserClick();
    ASSERT_FALSE(h.dialogs.fileRequests.empty());
    EXPECT_EQ(h.dialogs.fileRequests.back().title, "Extract Run File");
    EXPECT_EQ(h.dialogs.fileRequests.back().filter, "Run Files|Run.*|All Files|*.*");
    EXPECT_FALSE(h.dialogs.fileRequests.back().overwritePrompt);
    EXPECT_EQ(datafiles::Upload.ExtractOption, c.item);
    EXPECT_TRUE(fs::exists(runs_ + "/Battery.012"));
    EXPECT_TRUE(fs::exists(runs_ + "/archive.012"));
    EXPECT_TRUE(fs::exists(runs_ + "/log.dat"));
    EXPECT_EQ(fs::exists(runs_ + "/Port1.012"), c.portFile);
    EXPECT_EQ(datafiles::Upload.CurrentRunNumber, 12);
  }
  EXPECT_TRUE(h.dialogs.boxes.empty());
}

TEST_F(ExtractClick, CancellingTheDialogExtractsNothing) {
  // No file is queued, so the dialog is answered as cancelled: it is asked once and no log.dat
  // appears in either folder.
  main().BTExtract->UserClick();
  EXPECT_EQ(h.dialogs.fileRequests.size(), 1u);
  EXPECT_FALSE(fs::exists(runs_ + "/log.dat"));
  EXPECT_FALSE(fs::exists(h.folder + "/log.dat"));
}

TEST_F(ExtractClick, DuringAnUploadBatchItIsRefused) {
  datafiles::Upload.UploadFilesRemaining = 2;
  datafiles::Upload.ExtractOption = 1;
  main().ExtractFilesRG->UserChoose(0);
  h.dialogs.QueueFile(runs_ + "/run.012");
  main().BTExtract->UserClick();
  ASSERT_EQ(h.dialogs.boxes.size(), 1u);
  EXPECT_EQ(h.dialogs.boxes[0].caption, "Unable to comply");
  EXPECT_EQ(h.dialogs.boxes[0].text, "Upload in progress");
  EXPECT_TRUE(h.dialogs.fileRequests.empty());
  // The radio group's 0 is not copied into ExtractOption, since the refusal comes before the
  // option is taken.
  EXPECT_EQ(datafiles::Upload.ExtractOption, 1);
  datafiles::Upload.UploadFilesRemaining = 0;
}

}  // namespace
