#include "monitor/DisplayModes.h"

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string>

#include "config/SetupCodes.h"
#include "forms/Forms.h"
#include "monitor/StatusDisplay.h"
#include "platform/Format.h"

namespace monitor {

DisplayModesState DisplayModes;

void ResetDisplayModes() {
  DisplayModes = {};
}

}  // namespace monitor

namespace forms {

using toolkit::Color;
using namespace monitor;  // the HostDisplayMode codes

namespace {

std::string HostModeText(int16_t mode) {
  switch (mode) {
    case kNoDisplayMode:
    case kPassThroughMode:  // shows as no mode
      return "No Mode Selected";
    case kAnalogOutputMode:
      return "Analog Output";
    case kMooredLoggingMode:
      return "Moored Logging";
    case kProfileLoggingMode:
      return "Profile Logging";
    case kRealTimeOutputMode:
      return "Real Time Data";
    case kAdvancedUserMode:
      return "Advanced User";
    case kPcLoggerMode:
      return "PC Logger";
    default:
      return "Invalid Mode";
  }
}

// Meters of types 1 and 3 have a qm2 port in front of the logger ports, so the first
// four run-port modes name the port before.
std::string LoggerModeText(int16_t code, int16_t meterType) {
  switch (code) {
    case config::kModeProfile:
      return "Profile Logging      ";
    case config::kModeMoored:
      return "Moored Logging       ";
    case config::kModeRealTime:
      return "Real Time Data       ";
    case config::kModeAnalog:
      return "Analog Output        ";
    case config::kModePolledMoored:
      return "Polled-Moored Logging";
    default:
      break;
  }
  if (code < config::kModeRunLoggerPort1 || code > config::kModeRunLoggerPort1 + 7)
    return "Unknown Mode";
  int port = code - config::kModeRunLoggerPort1 + 1;
  if ((meterType == 1 || meterType == 3) && port <= 4) --port;
  if (port == 0) return "Direct To qm2";
  return platform::Format("Direct To PORT%d", port);
}

// What closing a mode does to the ports before it lays the window out.
enum class Ports { KeepAll, ClosePcPorts, CloseLoggerPort };

// ModeCB keeps its item, or takes 'Real Time Mode' when it has none.
constexpr int16_t kKeepModeItem = -1;

// What a mode selects in the three setup combos.
struct SetupItems {
  int16_t mode, file, output;
};

// Flags of the status panels that differ between modes; FlashPanel and
// RemoteHostPanel are hidden by every mode.
struct StatusPanels {
  int16_t store, loggerStatus, loggerPort, runNumber, runStop, power;
};

struct ModeRow {
  HostDisplayMode mode;
  Ports ports;
  TForm1::PageFlags pages;
  int16_t autoStart;
  int16_t combosShown;  // ModeCB, FileCB and OutputCB with their labels
  SetupItems items;
  StatusPanels panels;
  TForm1::MenuItemFlags menuItems;
};

// Pages, in page order: Port Setup, Logger Control, Data Status, Upload, Real Time,
// Recording, PC-Logger, Hardware, Analog, Plot Setup.
// Panels: PStore, LoggerStatusGB, the logger-port group, LBRunNumber, LBRunStop, LBPower.
// Menu items, in SetMenuItemsVisible's order: the factory submenu, Reset To Monitor,
// Change Logger ID, N2, Analog Cal, Hardware Config, N11, Load Default Flash Setup,
// Write Debug File, N1, Annotate, the time submenu, Automatic Time Sync, Synchronize
// Time Now, Moored Time Source, N5, Test One Logger Port.
// clang-format off
constexpr ModeRow kModeRows[] = {
//  mode                 ports                   pages                           auto combos items                   panels              menu items
    {kNoDisplayMode,      Ports::ClosePcPorts,    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0,   0,     {0, 0, 0},              {0, 1, 1, 0, 0, 0}, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {kAnalogOutputMode,   Ports::ClosePcPorts,    {1, 1, 0, 0, 1, 1, 0, 0, 0, 0}, 1,   0,     {3, 0, 3},              {1, 1, 1, 0, 0, 0}, {1, 1, 0, 0, 1, 1, 0, 0, 0, 1, 0, 1, 1, 1, 0, 0, 0}},
    {kMooredLoggingMode,  Ports::ClosePcPorts,    {1, 1, 1, 1, 0, 0, 0, 0, 0, 0}, 0,   0,     {1, 1, 0},              {1, 1, 1, 1, 0, 0}, {1, 1, 0, 0, 1, 1, 0, 0, 0, 1, 0, 1, 1, 1, 0, 1, 1}},
    {kProfileLoggingMode, Ports::ClosePcPorts,    {1, 1, 1, 1, 0, 0, 0, 0, 0, 0}, 0,   0,     {0, 1, 0},              {1, 1, 1, 1, 1, 0}, {1, 1, 0, 0, 1, 1, 0, 0, 0, 1, 0, 1, 1, 1, 0, 1, 1}},
    {kRealTimeOutputMode, Ports::KeepAll,         {1, 1, 1, 0, 1, 1, 1, 0, 0, 0}, 0,   0,     {2, 0, 1},              {1, 1, 1, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 0, 1, 1}},
    {kAdvancedUserMode,   Ports::KeepAll,         {1, 1, 1, 1, 1, 1, 1, 0, 0, 0}, 0,   1,     {kKeepModeItem, 0, 1},  {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1}},
    {kPcLoggerMode,       Ports::CloseLoggerPort, {0, 0, 0, 0, 1, 1, 1, 0, 0, 0}, 0,   1,     {2, 0, 1},              {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
};
// clang-format on

const ModeRow* FindModeRow(int16_t mode) {
  for (const ModeRow& row : kModeRows)
    if (row.mode == mode) return &row;
  return nullptr;
}

void RequestDisplayMode(TForm1& form, HostDisplayMode mode, toolkit::Control* sender) {
  monitor::DisplayModes.RequestedDisplayMode = mode;
  form.SetSetupCurrent(0);
  form.SetupDisplayMode(sender);
}

}  // namespace

void TForm1::MenuAnalogClick(Control* sender) {
  RequestDisplayMode(*this, kAnalogOutputMode, sender);
}
void TForm1::MenuMooredClick(Control* sender) {
  RequestDisplayMode(*this, kMooredLoggingMode, sender);
}
void TForm1::MenuProfileClick(Control* sender) {
  RequestDisplayMode(*this, kProfileLoggingMode, sender);
}
void TForm1::MenuRealTimeOutputClick(Control* sender) {
  RequestDisplayMode(*this, kRealTimeOutputMode, sender);
}
void TForm1::MenuIFeelLuckyClick(Control* sender) {
  RequestDisplayMode(*this, kAdvancedUserMode, sender);
}
void TForm1::Menuqm2PassThruClick(Control* sender) {
  RequestDisplayMode(*this, kPassThroughMode, sender);
}
void TForm1::PCLoggerClick(Control* sender) {
  RequestDisplayMode(*this, kPcLoggerMode, sender);
}

void TForm1::SetupDisplayMode(Control* sender) {
  auto& modes = monitor::DisplayModes;
  // A mode without a row (6, 7, ...) is named and kept, and changes nothing else.
  if (const ModeRow* row = FindModeRow(modes.RequestedDisplayMode)) {
    if (row->ports == Ports::ClosePcPorts) ResetPcPorts();
    if (row->ports == Ports::CloseLoggerPort) CloseLoggerPort();
    SetTabsVisible(row->pages);
    ShowCheckBox(CBAutoStart, 1, row->autoStart);
    int16_t modeItem = row->items.mode;
    if (modeItem == kKeepModeItem)
      modeItem = static_cast<int16_t>(ModeCB->ItemIndex() >= 0 ? ModeCB->ItemIndex()
                                                               : config::kModeRealTime);
    ShowComboWithLabel(ModeLB, ModeCB, row->combosShown, modeItem);
    ShowComboWithLabel(FileLB, FileCB, row->combosShown, row->items.file);
    ShowComboWithLabel(OutputLB, OutputCB, row->combosShown, row->items.output);
    ShowComboWithLabel(TimeSourceLB, TimeSourceCB, 0, 0);
    SetReplayControlsVisible(0);
    const StatusPanels& p = row->panels;
    SetStatusPanelsVisible(p.store, 0, 0, p.loggerStatus, p.loggerPort, p.power, p.runStop,
                           p.runNumber);
    Menuqm2PassThru->SetVisible(false);
    SetMenuItemsVisible(row->menuItems);
  }
  ShowHostMode(modes.RequestedDisplayMode, HostMode);
  modes.CurrentDisplayMode = modes.RequestedDisplayMode;
  modes.RequestedDisplayMode = kModeRequestApplied;
  const int item = ModeCB->ItemIndex();
  SetPolledMode(item == config::kModeMoored || item == config::kModePolledMoored);
  ShowPolledButtons(item == config::kModePolledMoored);
  UDAnalogRateClick(sender);
}

void TForm1::SetReplayControlsVisible(int16_t visible) {
  for (Control* c :
       std::initializer_list<Control*>{ReplayArchiveBT, ReplayContinuousBT, ReplaySpeedLB1,
                                       ReplaySpeedLB2, ReplaySpeedUD, ReplaySpeedEdit})
    c->SetVisible(visible != 0);
}

void TForm1::ShowHostMode(int16_t mode, toolkit::Label* label) {
  label->SetCaption(HostModeText(mode));
  ColorModeLabels(mode, monitor::DisplayModes.ShownLoggerMode);
}

void TForm1::ShowLoggerMode(int16_t code, toolkit::Label* label) {
  label->SetCaption(LoggerModeText(code, monitor::StatusDisplay.LoggerMeterType));
  ColorModeLabels(monitor::DisplayModes.CurrentDisplayMode, code);
  monitor::DisplayModes.ShownLoggerMode = code;
}

void TForm1::ColorModeLabels(int16_t host, int16_t logger) {
  // Until a setup has been received there is no logger mode to disagree with.
  if (!LoggerMode->Visible()) {
    SetModeLabelColor(Color::clBtnFace);
    return;
  }
  int16_t wanted = 0;
  switch (host) {
    case kAnalogOutputMode:
      wanted = config::kModeAnalog;
      break;
    case kMooredLoggingMode:
      wanted = config::kModeMoored;
      break;
    case kProfileLoggingMode:
      wanted = config::kModeProfile;
      break;
    case kRealTimeOutputMode:
      wanted = config::kModeRealTime;
      break;
    case kNoDisplayMode:
    case kAdvancedUserMode:
    case kPassThroughMode:
    case kPcLoggerMode:
      // These host modes accept any logger mode.
      SetModeLabelColor(Color::clBtnFace);
      return;
    default:
      return;
  }
  SetModeLabelColor(logger == wanted ? Color::clBtnFace : Color::clRed);
}

void TForm1::SetModeLabelColor(Color color) {
  LoggerMode->SetColor(color);
  HostMode->SetColor(color);
}

void TForm1::ShowCheckBox(toolkit::CheckBox* box, int16_t visible, int16_t checked) {
  box->SetVisible(visible != 0);
  box->SetChecked(checked != 0);
}

void TForm1::ShowComboWithLabel(toolkit::Label* label, toolkit::ComboBox* combo, int16_t visible,
                                int16_t item) {
  label->SetVisible(visible != 0);
  combo->SetVisible(visible != 0);
  combo->SetItemIndex(item);
}

void TForm1::SetTabsVisible(const PageFlags& visible) {
  const auto pages = Sheets();
  for (std::size_t k = 0; k < visible.size(); ++k) pages[k]->SetTabVisible(visible[k] != 0);
}

void TForm1::SetStatusPanelsVisible(int16_t store, int16_t flash, int16_t remoteHost,
                                    int16_t loggerStatus, int16_t loggerPort, int16_t power,
                                    int16_t runStop, int16_t runNumber) {
  PStore->SetVisible(store != 0);
  if (store != 0) SetSetupCurrent(0);
  FlashPanel->SetVisible(flash != 0);
  RemoteHostPanel->SetVisible(remoteHost != 0);
  LoggerStatusGB->SetVisible(loggerStatus != 0);
  PLoggerPort->SetVisible(loggerPort != 0);
  COMStatus->SetVisible(loggerPort != 0);
  MenuLoggerPortSetup->SetVisible(loggerPort != 0);
  if (loggerPort != 0)
    ShowLoggerPortSetupGroup();
  else
    HideLoggerPortSetupGroup();
  LBPower->SetVisible(power != 0);
  LBRunStop->SetVisible(runStop != 0);
  LBRunNumber->SetVisible(runNumber != 0);
}

void TForm1::SetMenuItemsVisible(const MenuItemFlags& visible) {
  toolkit::MenuItem* const items[] = {MenuFactorySettings,
                                      ResetToMonitor,
                                      MenuChangeLoggerID,
                                      N2,
                                      AnalogCal,
                                      HardwareConfig,
                                      N11,
                                      LoadDefaultFlashSetup,
                                      ToggleDebug,
                                      N1,
                                      MenuAnnotateFile,
                                      MenuLoggerTimeUpdate,
                                      MenuAutoTimeUpdate,
                                      MenuUpdateTimeNow,
                                      MenuMooredTimeUpdate,
                                      N5,
                                      MenuTestOneSerialPort};
  static_assert(std::size(items) == MenuItemFlags::size());
  for (std::size_t k = 0; k < visible.size(); ++k) items[k]->SetVisible(visible[k] != 0);
}

}  // namespace forms
