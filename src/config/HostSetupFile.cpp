// The host setup file: the host's own settings taken from the controls and written as
// text, and a file checked whole before any of it is applied.
#include "config/HostSetupFile.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>

#include "app/MainLoop.h"
#include "config/HostSetupRecord.h"
#include "datafiles/Upload.h"
#include "forms/Forms.h"
#include "link/PortSlots.h"
#include "link/ReceiveStep.h"
#include "link/Warning.h"
#include "monitor/DisplayModes.h"
#include "platform/TextFile.h"

namespace config {

HostSetupFileState HostSetup;

void ResetHostSetupFile() {
  HostSetup = {};
}

}  // namespace config

namespace forms {
namespace {

int32_t Flag(bool on) {
  return on ? 1 : 0;
}

// What the file keeps, taken from the controls as they are now.
config::HostSetupContents HostSetupSnapshot(const TForm1& f) {
  config::HostSetupContents r;
  r[1] = {f.LoggerPortCB->ItemIndex(), f.LoggerSetupCB->ItemIndex(),
          f.CBHostPortSetup->ItemIndex()};
  r[2] = {monitor::DisplayModes.CurrentDisplayMode};
  r[3] = {static_cast<int32_t>(f.GetWindowState()), f.Height(), f.Width()};
  r[4] = {};
  r[5] = {Flag(f.TSPortSetup->TabVisible()),
          Flag(f.TSLoggerControl->TabVisible()),
          Flag(f.TSDataStatus->TabVisible()),
          Flag(f.TSUpload->TabVisible()),
          Flag(f.TSRealTime->TabVisible()),
          Flag(f.TSRecord->TabVisible()),
          Flag(f.TSPCLogger->TabVisible()),
          0,
          0,
          Flag(f.TSPlotSetup->TabVisible()),
          Flag(f.TSHardware->TabVisible()),
          Flag(f.TSAnalog->TabVisible())};
  r[6] = {Flag(f.Menuqm2PassThru->Visible()),
          Flag(f.MenuAnnotateFile->Visible()),
          Flag(f.MenuLoggerTimeUpdate->Visible()),
          Flag(f.MenuAutoTimeUpdate->Visible()),
          Flag(f.MenuAutoTimeUpdate->Checked()),
          Flag(f.MenuUpdateTimeNow->Visible()),
          0,
          Flag(f.MenuChangeLoggerID->Visible()),
          0,
          0,
          0};
  r[7] = std::vector<int32_t>(13, 0);
  r[8] = {Flag(f.MenuMooredTimeUpdate->Visible()), Flag(f.MenuMooredTimeUpdate->Checked()),
          Flag(f.TimeSourceCB->Visible()), f.TimeSourceCB->ItemIndex()};
  r[9] = {0, 0, 1, Flag(f.CBAutoStart->Checked())};
  r[10] = std::vector<int32_t>(7, 0);
  r[10].push_back(Flag(f.MenuLoggerPortSetup->Visible()));
  r[11] = std::vector<int32_t>(9, 0);
  r[12] = std::vector<int32_t>(15, 0);
  r[13] = {f.ExtractFilesRG->ItemIndex(), f.RawSourceCB->ItemIndex(), f.RawMuxIDUD->Position(),
           f.RawPortCB->ItemIndex()};
  r[14] = {f.UDDeckRate->Position(), Flag(f.CBRecordPCTime->Checked())};
  for (int k = 1; k <= 8; ++k) {
    r[15].push_back(f.DeckPortCB[k]->ItemIndex());
    r[16].push_back(f.DeckSetupCB[k]->ItemIndex());
    r[17].push_back(f.PortTypeCB[k]->ItemIndex());
    r[18].push_back(f.UDDeckType[k]->Position());
    r[19].push_back(f.UDOutPort[k]->Position());
  }
  r[20] = {0,
           0,
           Flag(f.ReplayArchiveBT->Visible()),
           Flag(f.ReplayContinuousBT->Visible()),
           Flag(f.ReplaySpeedLB1->Visible()),
           Flag(f.ReplaySpeedLB2->Visible()),
           Flag(f.ReplaySpeedUD->Visible()),
           Flag(f.ReplaySpeedEdit->Visible()),
           f.ReplaySpeedUD->Position()};
  r[21] = {Flag(f.ModeCB->Visible()),
           f.ModeCB->ItemIndex(),
           Flag(f.FileCB->Visible()),
           f.FileCB->ItemIndex(),
           Flag(f.OutputCB->Visible()),
           f.OutputCB->ItemIndex(),
           0,
           0};
  r[22] = {0};
  return r;
}

}  // namespace

std::string TForm1::HostSetupFileText() const {
  return config::FormatHostSetupFile(app::HostVersion, HostSetupSnapshot(*this));
}

void TForm1::WriteHostSetupFile(const std::string& name) {
  const std::string text = HostSetupFileText();
  std::string error;
  // A whole-file save: a failed one leaves the file as it was.
  if (!platform::WriteFileAtomic(name, text, &error))
    kvlink::ShowWarning("Host Setup File Not Saved",
                        "The host setup file " + name + " could not be saved: " + error);
}

int32_t TForm1::ReadHostSetupRecord(int number, int count, config::HostSetupValues& values,
                                    config::HostSetupLines& file) {
  std::string line;
  std::optional<std::string> read;
  if (file.Next(&line)) read = line;
  const std::optional<config::HostSetupWarning> bad =
      config::ParseHostSetupRecord(read, number, count, values);
  if (!bad) return 1;
  kvlink::ShowWarning(bad->caption, bad->text);
  return 0;
}

int32_t TForm1::ApplyHostSetupFile(const std::string& name) {
  std::error_code ec;
  if (!std::filesystem::exists(name, ec)) return 0;
  std::string text, error;
  // A file there that cannot be read (a folder of that name, no permission) applies
  // nothing and says so, as a bad record does.
  if (!platform::ReadFileHead(name, config::kHostSetupReadLimit, &text, &error)) {
    kvlink::ShowWarning("Host Setup File Not Loaded",
                        "The host setup file " + name + " could not be read: " + error);
    return 0;
  }
  config::HostSetupLines file(std::move(text));
  for (int pass = 0; pass <= 1; ++pass) {
    file.Rewind();
    std::string version;
    file.Next(&version);
    const int recordOneCount = config::RecordOneValueCount(version);
    for (int record = 1; record <= config::kHostSetupRecordCount; ++record) {
      const int count = record == 1 ? recordOneCount : config::HostSetupValueCount(record);
      config::HostSetupValues values{};
      if (!ReadHostSetupRecord(record, count, values, file)) return 0;
      if (pass == 1) ApplyHostSetupRecord(record, count, values);
    }
  }
  return 1;
}

void TForm1::ApplyHostSetupRecord(int record, int count, const config::HostSetupValues& v) {
  switch (record) {
    case 1:
      if (config::HostSetup.HostSetupMenuLoad == 0 || LoggerPortCB->ItemIndex() == 0) {
        LoggerPortCB->SetItemIndex(v[0]);
        LoggerSetupCB->SetItemIndex(v[1]);
      }
      config::HostSetup.HostSetupMenuLoad = 0;
      if (count == 3) CBHostPortSetup->SetItemIndex(v[2]);
      SetSetupCurrent(0);
      return;
    case 2:
      monitor::DisplayModes.RequestedDisplayMode =
          v[0] >= monitor::kAnalogOutputMode && v[0] <= monitor::kPcLoggerMode
              ? v[0]
              : int16_t{monitor::kNoDisplayMode};
      SetupDisplayMode(nullptr);
      kvlink::ResetLoggerReceiveBuffer();
      kvlink::OpenPortWithSetup(0, LoggerPortCB->ItemIndex(), LoggerSetupCB->ItemIndex());
      return;
    case 3:
      ApplyWindowPlacement(v[0], v[1], v[2]);
      return;
    case 6:
      Menuqm2PassThru->SetVisible(v[0] != 0);
      MenuAnnotateFile->SetVisible(v[1] != 0);
      MenuLoggerTimeUpdate->SetVisible(v[2] != 0);
      MenuAutoTimeUpdate->SetVisible(v[3] != 0);
      MenuAutoTimeUpdate->SetChecked(v[4] != 0);
      MenuUpdateTimeNow->SetVisible(v[5] != 0);
      MenuChangeLoggerID->SetVisible(v[7] != 0);
      SetPolledMode(monitor::DisplayModes.CurrentDisplayMode == monitor::kMooredLoggingMode ||
                            monitor::DisplayModes.CurrentDisplayMode == monitor::kAdvancedUserMode
                        ? 1
                        : 0);
      return;
    case 8:
      MenuMooredTimeUpdate->SetVisible(v[0] != 0);
      MenuMooredTimeUpdate->SetChecked(v[1] != 0);
      TimeSourceLB->SetVisible(v[2] != 0);
      TimeSourceCB->SetVisible(v[2] != 0);
      TimeSourceCB->SetItemIndex(v[3]);
      return;
    case 9: {
      CBAutoStart->SetVisible(true);
      const bool wasChecked = CBAutoStart->Checked();
      CBAutoStart->SetChecked(v[3] != 0);
      // A change of the check is the box's click, wherever it comes from.
      if (CBAutoStart->Checked() != wasChecked) CBPort1SetupChange(CBAutoStart);
      return;
    }
    case 10:
      MenuLoggerPortSetup->SetVisible(v[7] != 0);
      return;
    case 13:
      // The group brings an index past its ends to its last item or to none; the
      // extraction's option is taken as read.
      ExtractFilesRG->SetItemIndex(v[0]);
      datafiles::Upload.ExtractOption = v[0];
      RawSourceCB->SetItemIndex(v[1]);
      RawMuxIDUD->SetPosition(v[2]);
      RawPortCB->SetItemIndex(v[3]);
      RawPortCBChange(nullptr);
      return;
    case 14:
      UDDeckRate->SetPosition(v[0]);
      UDDeckRateClick(nullptr);
      CBRecordPCTime->SetChecked(v[1] != 0);
      return;
    case 15:
    case 16:
    case 17:
      for (int k = 1; k <= 8; ++k) {
        auto& row = record == 15 ? DeckPortCB : record == 16 ? DeckSetupCB : PortTypeCB;
        row[static_cast<std::size_t>(k)]->SetItemIndex(v[static_cast<std::size_t>(k - 1)]);
      }
      return;
    case 18:
    case 19:
      for (int k = 1; k <= 8; ++k) {
        auto& row = record == 18 ? UDDeckType : UDOutPort;
        row[static_cast<std::size_t>(k)]->SetPosition(v[static_cast<std::size_t>(k - 1)]);
      }
      return;
    case 20:
      ReplayArchiveBT->SetVisible(v[2] != 0);
      ReplayContinuousBT->SetVisible(v[3] != 0);
      ReplaySpeedLB1->SetVisible(v[4] != 0);
      ReplaySpeedLB2->SetVisible(v[5] != 0);
      ReplaySpeedUD->SetVisible(v[6] != 0);
      ReplaySpeedEdit->SetVisible(v[7] != 0);
      // The replay paces itself by a speed within the up-down's range: one outside it
      // is brought to the nearer end, so that the edit shows the speed in use.
      ReplaySpeedUD->SetPosition(
          std::clamp<int32_t>(v[8], ReplaySpeedUD->Min(), ReplaySpeedUD->Max()));
      return;
    case 21:
      ShowComboWithLabel(ModeLB, ModeCB, v[0], v[1]);
      ShowComboWithLabel(FileLB, FileCB, v[2], v[3]);
      ShowComboWithLabel(OutputLB, OutputCB, v[4], v[5]);
      return;
    case 22:
      ApplyPcPortSetup();
      return;
    default:
      // Records 4, 5, 7, 11 and 12 are checked only.
      return;
  }
}

void TForm1::ApplyWindowPlacement(int16_t state, int16_t height, int16_t width) {
  const auto before = std::make_tuple(GetWindowState(), Height(), Width());
  // A state the window does not have is ignored.
  if (state >= 0 && state <= 2) SetWindowState(static_cast<toolkit::WindowState>(state));
  // No file can leave the window too small to use or larger than the screen: a size
  // outside is brought to the nearer bound, and the smallest window wins on a screen
  // smaller than it.
  const toolkit::ScreenArea screen = toolkit::GetScreenArea();
  int h = height, w = width;
  if (screen.height > 0) h = std::min(h, screen.height);
  if (screen.width > 0) w = std::min(w, screen.width);
  SetHeight(std::max(h, SmallestWindowHeight()));
  SetWidth(std::max(w, SmallestWindowWidth()));
  // The window's resize handling runs on a change of its state or size, as for a person's.
  if (std::make_tuple(GetWindowState(), Height(), Width()) != before) FormResize(nullptr);
}

void TForm1::LoadHostSetupFileClick(Control*) {
  if (!OpenKVHostDlg->Execute()) return;
  config::HostSetup.HostSetupMenuLoad = 1;
  ApplyHostSetupFile(OpenKVHostDlg->FileName);
}

void TForm1::StoreHostSetupFileClick(Control*) {
  if (!SaveKVHostDlg->Execute()) return;
  WriteHostSetupFile(SaveKVHostDlg->FileName);
}

}  // namespace forms
