// Start-up and the confirmed exit of the main window.
#include <filesystem>

#include "app/MainLoop.h"
#include "datafiles/PcPortTable.h"
#include "datafiles/PcRecords.h"
#include "forms/Forms.h"
#include "link/PortSlots.h"
#include "monitor/DisplayModes.h"
#include "monitor/Layout.h"
#include "platform/Format.h"

namespace app {

MainLoopState MainLoop;

void ResetMainLoop() {
  MainLoop = {};
}

}  // namespace app

namespace forms {
namespace {
constexpr char kLastHostSetupFile[] = "last.kvh";
}  // namespace

void TForm1::FormCreate(Control*) {
  monitor::Layout.TabsMinWidth = Tabs->Width();
  monitor::Layout.TabsMinHeight = Tabs->Height();
  monitor::Layout.DesignClientWidth = ClientWidth();
  monitor::Layout.DesignClientHeight = ClientHeight();

  // Operational controls without the interval controls.
  GroupBox7->SetLeft(297);
  GroupBox7->SetWidth(136);
  BTBegin->SetLeft(8);
  BTStop->SetLeft(8);
  BTSleep->SetVisible(false);

  InitMainFormState();

  LoggerStatusGB->SetHeight(20);
  LoggerStatusGB->SetColor(toolkit::Color::clYellow);

  // Chosen without change events: no port is opened here.
  LoggerPortCB->SetItemIndex(0);
  LoggerSetupCB->SetItemIndex(6);

  std::error_code ec;
  app::MainLoop.StartupFolder = std::filesystem::current_path(ec).string();

  // The settings of the last confirmed exit; without them, no display mode.
  if (ApplyHostSetupFile(kLastHostSetupFile) == 0) {
    monitor::DisplayModes.RequestedDisplayMode = monitor::kNoDisplayMode;
    SetupDisplayMode(nullptr);
  }

  if ((LoggerPortCB->ItemIndex() == 0 || LoggerSetupCB->ItemIndex() == 0) &&
      !LoggerPortGB->Visible())
    ShowLoggerPortSetupGroup();

  FormResize(nullptr);

  Timer10ms->SetEnabled(true);
  Timer1000ms->SetEnabled(true);
  Timer475ms->SetEnabled(true);
  TTimeout->SetEnabled(true);
}

void TForm1::InitMainFormState() {
  datafiles::ResetPcPortTables();
  ResetDeckSetupCombos();
  datafiles::ResetPcLoggerRecord(1);
  kvlink::ResetPortTables();
  toolkit::SetFileDialogsStartInCurrentFolder(true);
  ResetAnalogCombos();
  ResetPumpCombos();
  ResetRelays();
  RawPortCB->SetItemIndex(0);
  RawMuxIDLB->SetCaption(platform::Format("Logger ID:  %3d", RawMuxIDUD->Position()));
  TimeSourceCB->SetItemIndex(0);
  Tabs->SetActivePage(TSPortSetup);
  ClearRunDirectory();
  RawSourceCB->SetItemIndex(0);
  RawPortCBChange(nullptr);
  SetSetupCurrent(0);
  InitPortSetupControls();
  InitPortStatusControls();
  InitAnalogCalControls();
  BuildAnalogCalPacket(nullptr);  // the buffer holds the design values
  ShowOncePerHourBoxes(0);
}

void TForm1::Exit1Click(Control* sender) {
  BTExitClick(sender);
}

void TForm1::BTExitClick(Control*) {
  toolkit::Beep(toolkit::BeepKind::Question);
  if (toolkit::MessageBox("EXIT Program?", "Program Termination", toolkit::Buttons::OKCancel,
                          toolkit::Icon::Question) != toolkit::Answer::OK)
    return;
  // In the start-up folder, whatever folder a file dialog has moved to since.
  WriteHostSetupFile(app::MainLoop.StartupFolder + "/" + kLastHostSetupFile);
  for (int slot = 0; slot < kvlink::kPortSlotCount; ++slot) kvlink::CloseCommPort(slot);
  toolkit::Terminate();
}

}  // namespace forms
