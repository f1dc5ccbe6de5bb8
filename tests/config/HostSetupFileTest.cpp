// The host setup file through the windows: saved from the Files menu and loaded back
// into a fresh program, "last.kvh" written by Exit and restored by the next start, and
// bad files that change nothing and say so once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/MainLoop.h"
#include "datafiles/PcPortTable.h"
#include "datafiles/Upload.h"
#include "link/PortSlots.h"
#include "link/SerialFormats.h"
#include "monitor/DataPackets.h"
#include "monitor/DisplayModes.h"
#include "support/AppHarness.h"
#include "support/Pty.h"

namespace {

namespace fs = std::filesystem;
using testsupport::AppHarness;
using toolkit::Answer;
using toolkit::UDButton;

// Reads the whole file as bytes, so "\r\n" is kept; a file that cannot be opened gives an empty
// string.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
void WriteText(const std::string& path, const std::string& text) {
  // The temporary stream is closed at the end of the statement, so the file is complete before the
  // caller goes on.
  std::ofstream(path, std::ios::binary) << text;
}

// Loads this text from the Files menu, as a person would.
void LoadFromMenu(AppHarness& h, const std::string& text) {
  // Every call writes over the same load.kvh in the harness folder.
  const std::string path = h.folder + "/load.kvh";
  WriteText(path, text);
  h.dialogs.QueueFile(path);
  h.main().LoadHostSetupFile->UserClick();
}

// What the program would save now.
std::string Settings(AppHarness& h) {
  return h.main().HostSetupFileText();
}

// Records 1..22 of a text, line by line without line ends, and the version line first.
std::vector<std::string> LinesOf(const std::string& text) {
  // Each '\r' is dropped and each '\n' ends a line, so "a\r\nb" gives {"a", "b"}; a trailing
  // newline adds no empty line, and empty text gives no lines.
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line.push_back(c);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}
// Every line, the last included, ends in "\r\n".
std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// Two pty instruments on COM 7 and 8 and a pty logger on COM 1, for the life of a test.
struct Ports {
  // The ptys are declared before the mappings, so each slave path exists when its mapping is
  // built; they are destroyed in reverse order, mappings first.
  testsupport::Pty logger, in1, in2;
  testsupport::ComMapping com1{1, logger.SlavePath()};
  testsupport::ComMapping com7{7, in1.SlavePath()};
  testsupport::ComMapping com8{8, in2.SlavePath()};
};

// Sets, through the controls, a value other than the start value in every record the
// file applies.
void EditEverything(AppHarness& h) {
  forms::TForm1& f = h.main();
  f.MenuAdvanced->UserClick();  // mode 5: every page and the time-sync items
  f.LoggerPortCB->UserChoose(1);
  f.LoggerSetupCB->UserChoose(kvlink::kFormat19200);
  f.CBHostPortSetup->UserChoose(kvlink::kFormat38400);
  f.UserResizeClient(900, 610);
  // The time-update items only exist in the advanced mode chosen above, so this order is needed.
  f.MenuAutoTimeUpdate->UserClick();
  f.TimeSourceCB->UserChoose(1);
  f.CBAutoStart->UserClick();
  f.ExtractFilesRG->UserChoose(1);
  f.RawSourceCB->UserChoose(1);
  f.RawMuxIDUD->UserClick(UDButton::Up);
  f.RawPortCB->UserChoose(3);
  // Four Up clicks move the deck rate away from its start position.
  for (int k = 0; k < 4; ++k) f.UDDeckRate->UserClick(UDButton::Up);
  f.CBRecordPCTime->UserClick();
  f.PortTypeCB[1]->UserChoose(datafiles::kPortMeterInput);
  f.DeckPortCB[1]->UserChoose(7);
  f.DeckSetupCB[1]->UserChoose(kvlink::kFormat115200);
  f.PortTypeCB[2]->UserChoose(datafiles::kPortLoggerOutput);
  f.DeckPortCB[2]->UserChoose(8);
  f.DeckSetupCB[2]->UserChoose(kvlink::kFormat4800);
  f.UDDeckType[2]->UserClick(UDButton::Down);
  f.UDOutPort[2]->UserClick(UDButton::Up);
  f.BTLoadDeck->UserClick();
  f.ReplaySpeedUD->UserClick(UDButton::Up);
  f.ModeCB->UserChoose(1);
}

TEST(HostSetupFile, SavedFromTheMenuAndLoadedIntoAFreshProgramGivesTheSameSettings) {
  Ports ports;
  std::string saved;
  // The saved file is copied to a name tied to this process, so the second harness can open it
  // after the first one is gone and parallel runs do not collide.
  const fs::path keep =
      fs::temp_directory_path() / ("kvh-roundtrip-" + std::to_string(getpid()) + ".kvh");
  {
    AppHarness h;
    EditEverything(h);
    // The path has no extension; the dialog's default extension "kvh" is added, which is why the
    // file is read back from path + ".kvh".
    const std::string path = h.folder + "/ship";
    h.dialogs.QueueFile(path);
    h.main().StoreHostSetupFile->UserClick();
    ASSERT_EQ(h.dialogs.fileRequests.size(), 1u);
    const toolkit::FileDialogRequest& r = h.dialogs.fileRequests[0];
    EXPECT_TRUE(r.save);
    EXPECT_EQ(r.title, "Save KV Host Program Setup");
    EXPECT_EQ(r.filter, "KV Host Setup (*.kvh)|*.kvh");
    EXPECT_EQ(r.defaultExt, "kvh");
    EXPECT_FALSE(r.overwritePrompt);
    saved = ReadText(path + ".kvh");
    fs::copy_file(path + ".kvh", keep, fs::copy_options::overwrite_existing);
    // The three slots are closed before the second harness opens the same ports again.
    for (int slot = 0; slot <= 2; ++slot) kvlink::CloseCommPort(slot);
  }
  const std::vector<std::string> lines = LinesOf(saved);
  // One version line plus records 1 to 22 gives 23 lines.
  ASSERT_EQ(lines.size(), 23u);
  EXPECT_EQ(lines[0], "KV Host Version=7.09");
  EXPECT_EQ(lines[1], "1 3 1 8 9");
  EXPECT_EQ(lines[2], "2 1 5");
  EXPECT_EQ(lines[4], "4 0 ");
  EXPECT_EQ(lines[22], "22 1 0 Last.plt");

  AppHarness h;
  forms::TForm1& f = h.main();
  h.dialogs.QueueFile(keep.string());
  f.LoadHostSetupFile->UserClick();
  fs::remove(keep);
  EXPECT_EQ(h.dialogs.fileRequests.at(0).title, "Open KV Host Program Setup");
  EXPECT_TRUE(h.dialogs.boxes.empty());
  // Every record as it was saved.
  EXPECT_EQ(LinesOf(Settings(h)), lines);
  EXPECT_EQ(monitor::DisplayModes.CurrentDisplayMode, 5);
  EXPECT_EQ(datafiles::Upload.ExtractOption, 1);
  // The outer height is the 610 client height plus a border on each side, the caption and the menu
  // bar.
  EXPECT_EQ(f.Height(), 610 + 2 * toolkit::FrameMetrics::kBorder + toolkit::FrameMetrics::kCaption +
                            toolkit::FrameMetrics::kMenuBar);
  // The logger port reopened with the file's format, the PC rows opened and live
  // without Load New Setup.
  EXPECT_TRUE(kvlink::IsPortOpen(0));
  EXPECT_TRUE(kvlink::IsPortOpen(1));
  EXPECT_TRUE(kvlink::IsPortOpen(2));
  EXPECT_FALSE(f.PCLoggerPanel->Visible());
  // A line written on the COM 7 instrument's pty must be counted as a packet on row 1 within 1500,
  // which proves the row is live.
  const std::string line = "$DEPTH,12.5\r\n";
  ports.in1.Write(line.data(), line.size());
  h.Run(1500);
  EXPECT_GT(monitor::DataPackets.UnitPackets[1], 0u);
  for (int slot = 0; slot <= 2; ++slot) kvlink::CloseCommPort(slot);
}

TEST(HostSetupFile, ExitWritesLastKvhInTheStartupFolderAndTheNextStartRestoresIt) {
  Ports ports;
  std::string written;
  {
    AppHarness h;
    EditEverything(h);
    // A file dialog moves the current folder; "last.kvh" still goes to the start-up one.
    fs::create_directory(h.folder + "/elsewhere");
    h.dialogs.QueueFile(h.folder + "/elsewhere/arc.dat");
    h.main().BTRecordArchive->UserClick();
    h.main().BTStopRecord->UserClick();
    // The archive dialog left the process in the "elsewhere" folder, so the check below really
    // tests where Exit writes.
    ASSERT_EQ(fs::current_path(), fs::path(h.folder + "/elsewhere"));
    h.dialogs.QueueAnswer(Answer::OK);
    h.main().Exit1->UserClick();
    ASSERT_TRUE(toolkit::Terminated());
    EXPECT_FALSE(fs::exists(h.folder + "/elsewhere/last.kvh"));
    written = ReadText(h.folder + "/last.kvh");
  }
  ASSERT_EQ(LinesOf(written).size(), 23u);

  // The third argument writes last.kvh into the new harness's folder before the program starts, so
  // start-up finds it.
  AppHarness h("UTC", testsupport::kDefaultStartMs,
               [&](const std::string& folder) { WriteText(folder + "/last.kvh", written); });
  forms::TForm1& f = h.main();
  EXPECT_TRUE(h.dialogs.boxes.empty());
  EXPECT_EQ(LinesOf(Settings(h)), LinesOf(written));
  EXPECT_EQ(f.LoggerPortCB->ItemIndex(), 1);
  EXPECT_EQ(f.LoggerSetupCB->ItemIndex(), kvlink::kFormat19200);
  EXPECT_TRUE(kvlink::IsPortOpen(0));
  EXPECT_EQ(monitor::DisplayModes.CurrentDisplayMode, 5);
  EXPECT_TRUE(f.TSPCLogger->TabVisible());
  EXPECT_EQ(f.ClientWidth(), 900);
  EXPECT_TRUE(kvlink::IsPortOpen(1));
  const std::string line = "$TEMP,4.1\r\n";
  ports.in1.Write(line.data(), line.size());
  h.Run(1500);
  EXPECT_GT(monitor::DataPackets.UnitPackets[1], 0u);
  for (int slot = 0; slot <= 2; ++slot) kvlink::CloseCommPort(slot);
}

// A valid file whose every applied record differs from the start state.
std::vector<std::string> ValidLines() {
  Ports ports;
  AppHarness h;
  EditEverything(h);
  std::vector<std::string> lines = LinesOf(Settings(h));
  for (int slot = 0; slot <= 2; ++slot) kvlink::CloseCommPort(slot);
  return lines;
}

struct BadFile {
  const char* what;
  std::string text;
  // Cases with an empty caption check only that exactly one warning was shown.
  std::string caption;  // "" when only the count of warnings is checked
  std::string boxText;
};

// Removing a line moves every later line up one place, so a record turns up where the one before
// it was expected.
std::string Without(std::vector<std::string> lines, std::size_t k) {
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(k));
  return JoinCrLf(lines);
}
// Replaces line k in place, so the record numbers of every other line stay as they were.
std::string With(std::vector<std::string> lines, std::size_t k, const std::string& line) {
  lines[k] = line;
  return JoinCrLf(lines);
}

std::string TwentyFiveZeros() {
  // Record 7 is given a count of 25 and 25 values; the check expects a warning that reports 13
  // against 25.
  std::string line = "7 25";
  for (int k = 0; k < 25; ++k) line += " 0";
  return line;
}

TEST(HostSetupFile, ABadFileChangesNothingAndGivesOneWarning) {
  const std::vector<std::string> good = ValidLines();
  ASSERT_EQ(good.size(), 23u);
  // The length is given explicitly, so the zero bytes inside the text stay in the string.
  const std::string binary("\x7f\x45\x4c\x46\x02\x01\x01\x00\x00\xff\xfe\n\x01\x02", 14);
  const std::vector<BadFile> cases = {
      {"a version before 7.07", With(good, 0, "KV Host Version=7.06"),
       "Invalid Record in *.KVH, j 1 count 2 lcount 3", good[1]},
      {"no version line", Without(good, 0),
       "Bad Line Number in *.KVH File - The KVH File was Not Loaded E2",
       "Looking for Line 1, Found Line 2"},
      {"a bad record 20", With(good, 20, "20 9 0 0 1 1 1 1 1 1 x"),
       "Invalid Record in *.KVH File - The KVH File was NOT Loaded E4", "20 9 0 0 1 1 1 1 1 1 x"},
      {"a count of 25 with 25 values", With(good, 7, TwentyFiveZeros()),
       "Invalid Record in *.KVH, j 1 count 13 lcount 25", TwentyFiveZeros()},
      {"a negative count", With(good, 2, "2 -1 5"),
       "Invalid Record in *.KVH, j 1 count 1 lcount -1", "2 -1 5"},
      {"a missing field", With(good, 3, "3 3 0 600"), "", ""},
      {"an overlong line", With(good, 5, good[5] + std::string(600, ' ') + "9"), "", ""},
      {"a NUL inside a record", With(good, 8, std::string("8 4 1\0 1 1 0", 12)), "", ""},
      {"binary bytes", binary, "", ""},
      {"an empty file", "", "Invalid Record in *.KVH File - The KVH File was NOT Loaded E1", ""},
      {"ends before record 22", Without(good, 22),
       "Invalid Record in *.KVH File - The KVH File was NOT Loaded E1", ""},
  };
  // One harness takes every case in turn, so each bad file must leave the settings exactly as they
  // were before the first case and the logger port closed.
  AppHarness h;
  const std::string before = Settings(h);
  for (const BadFile& c : cases) {
    // The list of boxes is cleared for each case, so the count of one belongs to this file alone.
    h.dialogs.boxes.clear();
    LoadFromMenu(h, c.text);
    ASSERT_EQ(h.dialogs.boxes.size(), 1u) << c.what;
    if (!c.caption.empty()) {
      EXPECT_EQ(h.dialogs.boxes[0].caption, c.caption) << c.what;
      EXPECT_EQ(h.dialogs.boxes[0].text, c.boxText) << c.what;
    }
    EXPECT_EQ(Settings(h), before) << c.what;
    EXPECT_FALSE(kvlink::IsPortOpen(0)) << c.what;
  }
}

TEST(HostSetupFile, OddButValidValuesLoad) {
  std::vector<std::string> lines = ValidLines();
  // Runs of blanks, a value past 64 bits (its low 16 bits: 0), a window state the
  // window does not have, a replay speed outside 1..10 (brought to 10, and shown).
  lines[2] = "2   1    5";
  lines[3] = "3 3 7 600 900";
  // The first value of record 13 sets ExtractFilesRG; 10^20 is a multiple of 2^16, so its low 16
  // bits are 0 and item 0 is chosen.
  lines[13] = "13 4 100000000000000000000 0 1 0 ";
  lines[20] = "20 9 0 0 1 1 1 1 1 1 40";
  Ports ports;
  AppHarness h;
  LoadFromMenu(h, JoinCrLf(lines));
  EXPECT_TRUE(h.dialogs.boxes.empty());
  EXPECT_EQ(monitor::DisplayModes.CurrentDisplayMode, 5);
  // The window state 7 in record 3 is taken as Normal, while the 600 by 900 size is still applied.
  EXPECT_EQ(h.main().GetWindowState(), toolkit::WindowState::Normal);
  EXPECT_EQ(h.main().Height(), 600);
  EXPECT_EQ(h.main().Width(), 900);
  EXPECT_EQ(h.main().ExtractFilesRG->ItemIndex(), 0);
  EXPECT_EQ(h.main().ReplaySpeedUD->Position(), 10);
  EXPECT_EQ(h.main().ReplaySpeedEdit->Text(), "10");
  for (int slot = 0; slot <= 2; ++slot) kvlink::CloseCommPort(slot);
}

TEST(HostSetupFile, StartupWithAnUnreadableLastKvhWarnsOnceAndStartsWithoutAMode) {
  // A folder named last.kvh cannot be read as a file, which sets off the start-up warning.
  AppHarness h("UTC", testsupport::kDefaultStartMs,
               [](const std::string& folder) { fs::create_directory(folder + "/last.kvh"); });
  ASSERT_EQ(h.dialogs.boxes.size(), 1u);
  EXPECT_EQ(h.dialogs.boxes[0].caption, "Host Setup File Not Loaded");
  // After a failed start-up load no display mode is chosen (-1), no page is active, and only the
  // logger-port group is offered.
  EXPECT_EQ(monitor::DisplayModes.CurrentDisplayMode, -1);
  EXPECT_EQ(h.main().Tabs->ActivePage(), nullptr);
  EXPECT_TRUE(h.main().LoggerPortGB->Visible());
}

TEST(HostSetupFile, AMenuLoadKeepsTheChosenLoggerPortAndTakesTheFilesWhenNoneIsChosen) {
  std::vector<std::string> lines = ValidLines();  // COM 1 at 19200
  // The first value of record 1 picks the logger port, the second its serial format, and the third
  // the host port format.
  lines[1] = "1 3 2 9 9";                         // COM 2 at 38400
  Ports ports;
  testsupport::Pty second;
  testsupport::ComMapping com2(2, second.SlavePath());
  {
    AppHarness h;
    h.main().LoggerPortCB->UserChoose(1);
    h.main().LoggerSetupCB->UserChoose(kvlink::kFormat4800);
    LoadFromMenu(h, JoinCrLf(lines));
    // With a logger port already chosen, the menu load keeps that port and its 4800 format but
    // still takes the file's host port format 9.
    EXPECT_EQ(h.main().LoggerPortCB->ItemIndex(), 1);
    EXPECT_EQ(h.main().LoggerSetupCB->ItemIndex(), kvlink::kFormat4800);
    EXPECT_EQ(kvlink::PortSlots[0].comNumber, 1);
    EXPECT_EQ(h.main().CBHostPortSetup->ItemIndex(), 9);
    for (int slot = 0; slot <= 2; ++slot) kvlink::CloseCommPort(slot);
  }
  AppHarness h;
  LoadFromMenu(h, JoinCrLf(lines));
  // With no port chosen beforehand, the file's COM 2 and format 9 are taken, and slot 0 is opened
  // on COM 2.
  EXPECT_EQ(h.main().LoggerPortCB->ItemIndex(), 2);
  EXPECT_EQ(h.main().LoggerSetupCB->ItemIndex(), 9);
  EXPECT_EQ(kvlink::PortSlots[0].comNumber, 2);
  // The setup on show is no longer the logger's.
  EXPECT_EQ(h.main().PStore->Caption(), "Setup is Not Current");
  for (int slot = 0; slot <= 2; ++slot) kvlink::CloseCommPort(slot);
}

TEST(HostSetupFile, ThePcLoggerModeLeavesTheLoggerPortClosed) {
  std::vector<std::string> lines = ValidLines();
  // Mode 8 in record 2 is the PC-Logger mode.
  lines[2] = "2 1 8";
  Ports ports;
  AppHarness h;
  LoadFromMenu(h, JoinCrLf(lines));
  EXPECT_EQ(monitor::DisplayModes.CurrentDisplayMode, 8);
  // In that mode the logger port choice is left at item 0 and the port is not opened.
  EXPECT_EQ(h.main().LoggerPortCB->ItemIndex(), 0);
  EXPECT_FALSE(kvlink::IsPortOpen(0));
  // The PC-Logger rows come after the mode, which closed them: they are open again.
  EXPECT_TRUE(kvlink::IsPortOpen(1));
  for (int slot = 0; slot <= 2; ++slot) kvlink::CloseCommPort(slot);
}

TEST(HostSetupFile, TheWindowTakesItsStateAndSizeAndLaysItselfOut) {
  std::vector<std::string> lines = ValidLines();
  lines[3] = "3 3 2 700 1000";
  AppHarness h;
  const int tabsWidth = h.main().Tabs->Width();
  LoadFromMenu(h, JoinCrLf(lines));
  EXPECT_EQ(h.main().GetWindowState(), toolkit::WindowState::Maximized);
  EXPECT_EQ(h.main().Height(), 700);
  EXPECT_EQ(h.main().Width(), 1000);
  // The page control grew with the window: its resize handling ran.
  EXPECT_EQ(h.main().Tabs->Width(), tabsWidth + 1000 - 827);
  for (int slot = 0; slot <= 2; ++slot) kvlink::CloseCommPort(slot);
}

// Files written before keep loading into the same controls: each value of each record
// is told apart from its neighbours and from the start state, and the values a record
// only carries leave the window as it is.
TEST(HostSetupFile, EachValueOfAFileLandsOnItsControl) {
  const std::vector<std::string> lines = {
      "KV Host Version=7.09",
      "1 3 1 9 4",
      "2 1 5",
      "3 3 0 600 900",
      "4 0 ",
      "5 12 0 0 0 0 0 0 0 0 0 0 0 0",
      "6 11 1 0 1 0 1 0 1 1 1 1 1",
      "7 13 1 1 1 1 1 1 1 1 1 1 1 1 1",
      "8 4 1 0 1 2",
      "9 4 5 5 5 1",
      "10 8 1 1 1 1 1 1 1 0",
      "11 9 1 1 1 1 1 1 1 1 1",
      "12 15 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1",
      "13 4 1 2 3 4 ",
      "14 2 3 1",
      "15 8 7 8 0 0 0 0 0 0",
      "16 8 11 4 0 0 0 0 0 0",
      "17 8 1 2 0 0 0 0 0 0",
      "18 8 1 3 2 4 1 3 2 4",
      "19 8 2 3 4 5 6 7 8 9",
      "20 9 1 1 1 0 1 0 1 0 4",
      "21 8 0 2 1 1 0 3 1 1",
      "22 1 5 Last.plt",
  };
  // Rows 1 and 2 take COM 7 and 8; the rows left inactive show no serial format.
  Ports ports;
  AppHarness h;
  forms::TForm1& f = h.main();
  LoadFromMenu(h, JoinCrLf(lines));
  EXPECT_TRUE(h.dialogs.boxes.empty());
  struct Value {
    const char* control;
    int shown, expected;
  };
  // Each value is read as an int, so a visible or checked flag compares as 0 or 1; all values are
  // gathered first and then checked one by one, so every mismatch is reported under its control's
  // name.
  std::vector<Value> values = {
      {"LoggerPortCB", f.LoggerPortCB->ItemIndex(), 1},
      {"LoggerSetupCB", f.LoggerSetupCB->ItemIndex(), 9},
      {"CBHostPortSetup", f.CBHostPortSetup->ItemIndex(), 4},
      {"display mode", monitor::DisplayModes.CurrentDisplayMode, 5},
      {"height", f.Height(), 600},
      {"width", f.Width(), 900},
      {"TSPortSetup tab", f.TSPortSetup->TabVisible(), 1},
      {"TSPCLogger tab", f.TSPCLogger->TabVisible(), 1},
      {"Menuqm2PassThru", f.Menuqm2PassThru->Visible(), 1},
      {"MenuAnnotateFile", f.MenuAnnotateFile->Visible(), 0},
      {"MenuLoggerTimeUpdate", f.MenuLoggerTimeUpdate->Visible(), 1},
      {"MenuAutoTimeUpdate", f.MenuAutoTimeUpdate->Visible(), 0},
      {"MenuAutoTimeUpdate checked", f.MenuAutoTimeUpdate->Checked(), 1},
      {"MenuUpdateTimeNow", f.MenuUpdateTimeNow->Visible(), 0},
      {"MenuChangeLoggerID", f.MenuChangeLoggerID->Visible(), 1},
      {"MenuMooredTimeUpdate", f.MenuMooredTimeUpdate->Visible(), 1},
      {"MenuMooredTimeUpdate checked", f.MenuMooredTimeUpdate->Checked(), 0},
      {"TimeSourceLB", f.TimeSourceLB->Visible(), 1},
      {"TimeSourceCB", f.TimeSourceCB->Visible(), 1},
      {"TimeSourceCB item", f.TimeSourceCB->ItemIndex(), 2},
      {"CBAutoStart", f.CBAutoStart->Visible(), 1},
      {"CBAutoStart checked", f.CBAutoStart->Checked(), 1},
      {"MenuLoggerPortSetup", f.MenuLoggerPortSetup->Visible(), 0},
      {"ExtractFilesRG", f.ExtractFilesRG->ItemIndex(), 1},
      {"ExtractOption", datafiles::Upload.ExtractOption, 1},
      {"RawSourceCB", f.RawSourceCB->ItemIndex(), 2},
      {"RawMuxIDUD", f.RawMuxIDUD->Position(), 3},
      {"RawPortCB", f.RawPortCB->ItemIndex(), 4},
      {"UDDeckRate", f.UDDeckRate->Position(), 3},
      {"CBRecordPCTime", f.CBRecordPCTime->Checked(), 1},
      {"ReplayArchiveBT", f.ReplayArchiveBT->Visible(), 1},
      {"ReplayContinuousBT", f.ReplayContinuousBT->Visible(), 0},
      {"ReplaySpeedLB1", f.ReplaySpeedLB1->Visible(), 1},
      {"ReplaySpeedLB2", f.ReplaySpeedLB2->Visible(), 0},
      {"ReplaySpeedUD", f.ReplaySpeedUD->Visible(), 1},
      {"ReplaySpeedEdit", f.ReplaySpeedEdit->Visible(), 0},
      {"ReplaySpeedUD position", f.ReplaySpeedUD->Position(), 4},
      {"ModeLB", f.ModeLB->Visible(), 0},
      {"ModeCB", f.ModeCB->Visible(), 0},
      {"ModeCB item", f.ModeCB->ItemIndex(), 2},
      {"FileLB", f.FileLB->Visible(), 1},
      {"FileCB", f.FileCB->Visible(), 1},
      {"FileCB item", f.FileCB->ItemIndex(), 1},
      {"OutputLB", f.OutputLB->Visible(), 0},
      {"OutputCB", f.OutputCB->Visible(), 0},
      {"OutputCB item", f.OutputCB->ItemIndex(), 3},
  };
  // Records 15 to 19 fill the eight PC rows: 15 the ports, 16 the serial formats, 17 the port
  // types, 18 the deck types and 19 the output ports; the rows are numbered from 1, so row k reads
  // element k - 1.
  const std::vector<int> deckPort = {7, 8, 0, 0, 0, 0, 0, 0}, deckSetup = {11, 4, 0, 0, 0, 0, 0, 0},
                         portType = {1, 2, 0, 0, 0, 0, 0, 0}, deckType = {1, 3, 2, 4, 1, 3, 2, 4},
                         outPort = {2, 3, 4, 5, 6, 7, 8, 9};
  for (std::size_t k = 1; k <= 8; ++k) {
    values.push_back({"DeckPortCB", f.DeckPortCB[k]->ItemIndex(), deckPort[k - 1]});
    values.push_back({"DeckSetupCB", f.DeckSetupCB[k]->ItemIndex(), deckSetup[k - 1]});
    values.push_back({"PortTypeCB", f.PortTypeCB[k]->ItemIndex(), portType[k - 1]});
    values.push_back({"UDDeckType", f.UDDeckType[k]->Position(), deckType[k - 1]});
    values.push_back({"UDOutPort", f.UDOutPort[k]->Position(), outPort[k - 1]});
  }
  for (const Value& v : values) EXPECT_EQ(v.shown, v.expected) << v.control;
  for (int slot = 0; slot <= 2; ++slot) kvlink::CloseCommPort(slot);
}

// Sets the screen's work area for the life of a test, as the view tells it.
struct ScreenOf {
  // A size of 0 by 0 means no screen is known; the destructor puts that back, so a screen set by
  // one case does not reach the next.
  explicit ScreenOf(int width, int height) { toolkit::SetScreenArea({width, height}); }
  ~ScreenOf() { toolkit::SetScreenArea({}); }
};

TEST(HostSetupFile, NoWindowSizeInAFileLeavesTheWindowUnusable) {
  const std::vector<std::string> good = ValidLines();
  // The smallest window's client area is the design's, 819 x 524: the window's design
  // size with the toolkit's frame (4 each side and below, a 23 caption, a 20 menu bar).
  constexpr int kMinWidth = 819 + 8, kMinHeight = 524 + 8 + 23 + 20;
  struct Case {
    int screenWidth, screenHeight;  // 0: no screen known
    const char* record;
    toolkit::WindowState state;
    int height, width;
  };
  using S = toolkit::WindowState;
  // A record reads "3 3 state height width": a size below the minimum is raised to it, a size
  // above the screen is cut to the screen, for example 30000 by 30000 becomes 1000 by 1280, and
  // with no screen known 5000 by 9000 is kept.
  const Case cases[] = {
      {1280, 1000, "3 3 0 -5 0", S::Normal, kMinHeight, kMinWidth},
      {1280, 1000, "3 3 0 19 1", S::Normal, kMinHeight, kMinWidth},
      {1280, 1000, "3 3 0 -32768 -32768", S::Normal, kMinHeight, kMinWidth},
      {1280, 1000, "3 3 0 600 500", S::Normal, 600, kMinWidth},
      {1280, 1000, "3 3 0 300 900", S::Normal, kMinHeight, 900},
      {1280, 1000, "3 3 0 30000 30000", S::Normal, 1000, 1280},
      {1280, 1000, "3 3 0 32767 1000", S::Normal, 1000, 1000},
      {1280, 1000, "3 3 2 700 1000", S::Maximized, 700, 1000},
      {1280, 1000, "3 3 1 575 827", S::Minimized, 575, 827},
      {1280, 1000, "3 3 9 0 0", S::Normal, kMinHeight, kMinWidth},
      // On a screen smaller than the smallest window the pages still show whole.
      {640, 480, "3 3 0 575 827", S::Normal, kMinHeight, kMinWidth},
      {0, 0, "3 3 0 5000 9000", S::Normal, 5000, 9000},
  };
  for (const Case& c : cases) {
    // The screen is set inside the loop, before the harness starts, so each case starts under its
    // own work area.
    ScreenOf screen(c.screenWidth, c.screenHeight);
    std::vector<std::string> lines = good;
    lines[3] = c.record;
    Ports ports;
    // Each case starts a fresh program with the edited file as last.kvh, so record 3 is applied at
    // start-up rather than from the menu.
    AppHarness h("UTC", testsupport::kDefaultStartMs, [&](const std::string& folder) {
      WriteText(folder + "/last.kvh", JoinCrLf(lines));
    });
    forms::TForm1& f = h.main();
    EXPECT_TRUE(h.dialogs.boxes.empty()) << c.record;
    EXPECT_EQ(f.GetWindowState(), c.state) << c.record;
    EXPECT_EQ(f.Height(), c.height) << c.record;
    EXPECT_EQ(f.Width(), c.width) << c.record;
    // The pages fit the window, and the rest of the file was applied.
    EXPECT_LE(f.Tabs->Left() + f.Tabs->Width(), f.ClientWidth()) << c.record;
    EXPECT_LE(f.Tabs->Top() + f.Tabs->Height(), f.ClientHeight()) << c.record;
    EXPECT_EQ(monitor::DisplayModes.CurrentDisplayMode, 5) << c.record;
    EXPECT_TRUE(kvlink::IsPortOpen(0)) << c.record;

    // Exit keeps the window as it is now, not as the file had it.
    h.dialogs.QueueAnswer(Answer::OK);
    f.Exit1->UserClick();
    ASSERT_TRUE(toolkit::Terminated());
    // Record 3 is rebuilt from the state's number and the window's size after start-up, not from
    // the record the file held.
    EXPECT_EQ(LinesOf(ReadText(h.folder + "/last.kvh"))[3],
              "3 3 " + std::to_string(static_cast<int>(c.state)) + " " + std::to_string(c.height) +
                  " " + std::to_string(c.width))
        << c.record;
    for (int slot = 0; slot <= 2; ++slot) kvlink::CloseCommPort(slot);
  }
}

// Whatever size a window's state gave it, Exit writes a record 3 that the next start
// applies as it stands.
TEST(HostSetupFile, AMaximisedOrMinimisedWindowIsSavedAsTheNextStartOpensIt) {
  using S = toolkit::WindowState;
  struct Case {
    S state;
    int clientWidth, clientHeight;  // as the window reported them in that state
    const char* record;
  };
  const Case cases[] = {
      {S::Maximized, 821, 753, "3 3 2 800 827"}, {S::Maximized, 792, 749, "3 3 2 800 827"},
      {S::Minimized, 505, 597, "3 3 1 648 827"}, {S::Minimized, 0, 0, "3 3 1 575 827"},
      {S::Normal, 2000, 2000, "3 3 0 800 827"},  {S::Normal, 600, 300, "3 3 0 575 827"},
  };
  const std::vector<std::string> good = ValidLines();
  for (const Case& c : cases) {
    // The screen is set before either harness starts, so the same work area governs both the save
    // and the next start.
    ScreenOf screen(800, 800);
    std::string saved;
    {
      Ports ports;
      AppHarness h;
      h.main().UserResizeClient(c.clientWidth, c.clientHeight);
      h.main().UserSetWindowState(c.state);
      h.dialogs.QueueAnswer(Answer::OK);
      h.main().Exit1->UserClick();
      ASSERT_TRUE(toolkit::Terminated());
      saved = LinesOf(ReadText(h.folder + "/last.kvh"))[3];
      EXPECT_EQ(saved, c.record) << c.clientWidth << " x " << c.clientHeight;
      for (int slot = 0; slot <= 2; ++slot) kvlink::CloseCommPort(slot);
    }
    std::vector<std::string> lines = good;
    lines[3] = saved;
    Ports ports;
    // The saved record 3 is put back into an otherwise valid file and applied at the next start.
    AppHarness h("UTC", testsupport::kDefaultStartMs, [&](const std::string& folder) {
      WriteText(folder + "/last.kvh", JoinCrLf(lines));
    });
    EXPECT_TRUE(h.dialogs.boxes.empty()) << saved;
    EXPECT_EQ(h.main().GetWindowState(), c.state) << saved;
    EXPECT_EQ("3 3 " + std::to_string(static_cast<int>(c.state)) + " " +
                  std::to_string(h.main().Height()) + " " + std::to_string(h.main().Width()),
              saved);
    // Applied as it stands, it is saved again unchanged.
    EXPECT_EQ(LinesOf(Settings(h))[3], saved);
    for (int slot = 0; slot <= 2; ++slot) kvlink::CloseCommPort(slot);
  }
}

TEST(HostSetupFile, AFailedSaveWarnsOnceAndExitGoesOn) {
  AppHarness h;
  // The folder does not exist, so writing the file fails and one "Host Setup File Not Saved" box
  // is shown.
  h.dialogs.QueueFile(h.folder + "/no-such-folder/x.kvh");
  h.main().StoreHostSetupFile->UserClick();
  ASSERT_EQ(h.dialogs.boxes.size(), 1u);
  EXPECT_EQ(h.dialogs.boxes[0].caption, "Host Setup File Not Saved");

  h.dialogs.boxes.clear();
  // Points the start-up folder at one that does not exist, so Exit's write of last.kvh fails too,
  // yet the program still ends.
  app::MainLoop.StartupFolder = h.folder + "/gone";
  h.dialogs.QueueAnswer(Answer::OK);
  h.main().Exit1->UserClick();
  EXPECT_EQ(h.dialogs.CountCaption("Host Setup File Not Saved"), 1);
  EXPECT_TRUE(toolkit::Terminated());
}

TEST(HostSetupFile, CancelledDialogsDoNothing) {
  AppHarness h;
  const std::string before = Settings(h);
  // No file is queued, so both dialogs come back cancelled and only their requests are recorded.
  h.main().LoadHostSetupFile->UserClick();
  h.main().StoreHostSetupFile->UserClick();
  EXPECT_EQ(h.dialogs.fileRequests.size(), 2u);
  EXPECT_TRUE(h.dialogs.boxes.empty());
  EXPECT_EQ(Settings(h), before);
  // Nothing at all is written to the harness folder.
  EXPECT_TRUE(fs::is_empty(h.folder));
}

}  // namespace
