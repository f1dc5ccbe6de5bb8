// The deployed simulated logger, as ./run starts it, through the windows: its ports on
// the Port Setup and Data Status pages, its instruments' lines on the Real Time Data
// page after Begin Sample, in a recording and in its replay, and its runs on the Upload
// page.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "datafiles/Recording.h"
#include "datafiles/Upload.h"
#include "sim/SimDeployed.h"
#include "support/ArchiveFile.h"
#include "support/LoggerSession.h"

namespace {

using datafiles::Recording;

class DeployedLoggerRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::MakeDeployed(s.sim);
    ASSERT_TRUE(s.ConnectAdvanced());
  }
  forms::TForm1& f() { return s.main(); }
  testsupport::AppHarness& h() { return s.h; }

  // Display Data of the logger's unit 2 and one of its ports, from now on.
  void Display(int portItem) {
    f().RawSourceCB->UserChoose(0);  // 'Parsed Data'
    f().RawPortCB->UserChoose(portItem);
    f().Memo1->Clear();
    if (f().BTDisplayRaw->Caption() == "Display Data") f().BTDisplayRaw->UserClick();
  }
  bool Shows(const std::string& line) {
    const auto& lines = f().Memo1->Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  bool ShowsLineStarting(const std::string& head) {
    for (const std::string& line : f().Memo1->Lines())
      if (line.starts_with(head)) return true;
    return false;
  }

  testsupport::LoggerSession s;
};

TEST_F(DeployedLoggerRoad, ItsPortsAndInstrumentsShowOnThePages) {
  for (int k = 1; k <= 8; ++k) {
    EXPECT_TRUE(f().MLabel[k]->Visible()) << k;
    EXPECT_TRUE(f().LBS[k]->Visible()) << k;
  }
  for (int k = 1; k <= 7; ++k) EXPECT_TRUE(f().LBA[k]->Visible()) << k;
  for (int k = 1; k <= 4; ++k) EXPECT_TRUE(f().LBPumpPort[k]->Visible()) << k;

  f().BTGetSetup1->UserClick();
  ASSERT_TRUE(h().RunUntil([&] { return f().ComboMeter[1]->ItemIndex() == 9; }, 3000));
  EXPECT_EQ(f().ComboMeter[2]->Text(), "GPS");
  EXPECT_EQ(f().ComboMeter[3]->Text(), "ASCII");
  EXPECT_EQ(f().ComboMeter[4]->Text(), "Pump");
  EXPECT_EQ(f().CBPortSetup[2]->Text(), "4800");
  EXPECT_EQ(f().CBPortSetup[4]->Text(), "ON");
  EXPECT_EQ(f().ModeCB->Text(), "Real Time Mode");
  EXPECT_EQ(f().MTypeLabel[1]->Caption(), "SBE16");
}

TEST_F(DeployedLoggerRoad, BeginSampleBringsTheLinesToTheRealTimePageARecordingAndItsReplay) {
  f().BTGetSetup1->UserClick();
  h().Run(1000);
  const std::string path = h().folder + "/deployed.arc";
  h().dialogs.QueueFile(path);
  f().BTRecordArchive->UserClick();
  s.sim.ClearDataLog();
  Display(1);  // port 2: the GPS
  f().BTBegin->UserClick();
  ASSERT_TRUE(h().RunUntil([&] { return ShowsLineStarting("$GPGGA,"); }, 5000));
  ASSERT_TRUE(
      h().RunUntil([&] { return f().LBUnit[2]->Caption().starts_with("Unit 2: 3 "); }, 5000))
      << f().LBUnit[2]->Caption();

  Display(2);  // port 3: brackets and trailing blanks, as they came
  ASSERT_TRUE(h().RunUntil([&] { return ShowsLineStarting("[FLNTU 4521] chl=("); }, 5000));
  for (const std::string& line : f().Memo1->Lines()) {
    if (line.starts_with("[FLNTU")) {
      EXPECT_TRUE(line.ends_with(") {ok}   ")) << line;
    }
  }

  Display(0);  // port 1: the CTD, a negative temperature first
  ASSERT_TRUE(h().RunUntil([&] { return ShowsLineStarting(" -1."); }, 5000));

  f().BTStop->UserClick();
  h().Run(2000);
  f().BTStopRecord->UserClick();
  const auto sent = s.sim.DataLog();
  ASSERT_GE(sent.size(), 5u);
  EXPECT_EQ(testsupport::ReadFileBytes(path), testsupport::SentAsArchived(s.sim));

  // The replay shows the same lines and counts the same records.
  const std::vector<std::string> live = f().Memo1->Lines();
  ASSERT_FALSE(live.empty());
  Display(0);
  f().BTResetCounters->UserClick();
  h().dialogs.QueueFile(path);
  f().ReplayArchiveBT->UserClick();
  ASSERT_EQ(Recording.CurrentRecordingType, datafiles::kRecordingReplay);
  ASSERT_TRUE(h().RunUntil(
      [&] { return Recording.CurrentRecordingType == datafiles::kRecordingOff; }, 60000));
  h().Run(1000);
  // The first replayed record follows the last live one only after a gap.
  EXPECT_TRUE(
      f().LBUnit[2]->Caption().starts_with("Unit 2: " + std::to_string(sent.size()) + " \t1 \t"))
      << f().LBUnit[2]->Caption();
  for (const std::string& line : live) EXPECT_TRUE(Shows(line)) << line;
}

TEST_F(DeployedLoggerRoad, TheUploadPageListsItsRuns) {
  sim::SimRuns runs(s.sim, h().clock);
  runs.SetRuns(sim::DeployedRuns(static_cast<int32_t>(s.sim.LoggerClock())));
  EXPECT_EQ(f().BTGetDirectory->Caption(), "Get HX-3 Directory");
  f().BTGetDirectory->UserClick();
  ASSERT_TRUE(h().RunUntil([&] { return f().LBProfiles->Count() == 3; }, 3000));
  EXPECT_TRUE(f().LBProfiles->Items()[0].starts_with(" 001     MOOR  "))
      << f().LBProfiles->Items()[0];
  EXPECT_TRUE(f().LBProfiles->Items()[1].starts_with(" 002     PROF  "));
  for (const std::string& line : f().LBProfiles->Items())
    EXPECT_TRUE(line.ends_with("  Serial: 1 2 3  Analog: 1 2 3  Pumps: 1 S4")) << line;

  // Run 2 uploads whole and extracts into the instruments' files.
  f().ExtractFilesRG->UserChoose(1);  // 'KV Archive Plus Raw Files'
  f().LBProfiles->UserSelect(1);
  h().dialogs.QueueFile(h().folder + "/run.002");
  f().BTUpload->UserClick();
  ASSERT_TRUE(h().RunUntil([] { return datafiles::Upload.UploadFilesRemaining == 0; }, 60000));
  EXPECT_EQ(f().UpLoadRun->Caption(), "Upload is Complete");
  EXPECT_TRUE(h().dialogs.boxes.empty());
  EXPECT_EQ(testsupport::ReadFileBytes(h().folder + "/run.002"), runs.Runs()[1].file);
  const testsupport::Bytes gps = testsupport::ReadFileBytes(h().folder + "/Port2.002");
  EXPECT_TRUE(std::string(gps.begin(), gps.end()).starts_with("$GPGGA,"));
  EXPECT_TRUE(std::filesystem::exists(h().folder + "/Summary.002"));
  EXPECT_TRUE(std::filesystem::exists(h().folder + "/archive.002"));
}

}  // namespace
