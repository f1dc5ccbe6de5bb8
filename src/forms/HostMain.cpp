/*
 * Builds the main window: menus, left column and page tabs first, then each page's controls on its
 * own tab sheet, then the timers and file dialogs, and last it routes every control's events to
 * TForm1's member handlers. WireEvents has to run after all the Declare calls, because it reaches
 * every control through the pointers those calls set. Many controls share one handler, and each
 * call passes the control that fired as sender.
 */
#include "forms/HostMain.h"

#include <initializer_list>
#include <vector>

#include "forms/Build.h"

namespace forms {

using namespace toolkit;

TForm1::TForm1() : Form("TForm1") {
  SetCaption("KV Logger Host");
  SetBounds(0, 0, 827, 575);
  SetPosition(Position::ScreenCenter);
  DeclareMenus(*this);
  DeclareLeftColumn(*this);
  // Runs before the page declarations below, which take the TS sheets as the parents of their
  // controls.
  DeclarePageTabs(*this);
  // Each page's controls onto its own sheet.
  DeclarePortSetupPage(*this, TSPortSetup);
  DeclareLoggerControlPage(*this, TSLoggerControl);
  DeclareDataStatusPage(*this, TSDataStatus);
  DeclareUploadPage(*this, TSUpload);
  DeclareRealTimePage(*this, TSRealTime);
  DeclareRecordingPage(*this, TSRecord);
  DeclarePcLoggerPage(*this, TSPCLogger);
  DeclareHardwarePage(*this, TSHardware);
  DeclareAnalogPage(*this, TSAnalog);
  DeclarePlotSetupPage(*this, TSPlotSetup);
  Timer10ms = MakeTimer(*this, "Timer10ms", 5);
  Timer475ms = MakeTimer(*this, "Timer475ms", 1000);
  Timer1000ms = MakeTimer(*this, "Timer1000ms", 1000);
  // TTestPortForm's neighbour aside, TTimeout's ticks are the unit the upload state counts in
  // UploadIdleTicks; TTimeoutTimer, wired below, is its handler.
  TTimeout = MakeTimer(*this, "TTimeout", 1500);
  SaveGenericDlg = Add<FileDialog>(nullptr, "SaveGenericDlg");
  SaveGenericDlg->SetSave(true);  // replaces a file without asking
  OpenGenericDlg = Add<FileDialog>(nullptr, "OpenGenericDlg");
  OpenReplayDialog = Add<FileDialog>(nullptr, "OpenReplayDialog");
  OpenKVHostDlg = Add<FileDialog>(nullptr, "OpenKVHostDlg");
  SaveKVHostDlg = Add<FileDialog>(nullptr, "SaveKVHostDlg");
  SaveKVHostDlg->SetSave(true);  // replaces a file without asking
  // Both host-setup dialogs show only .kvh files and use kvh as their default extension; only
  // their titles, set next, differ.
  for (FileDialog* d : {OpenKVHostDlg, SaveKVHostDlg}) {
    d->Filter = "KV Host Setup (*.kvh)|*.kvh";
    d->DefaultExt = "kvh";
  }
  OpenKVHostDlg->Title = "Open KV Host Program Setup";
  SaveKVHostDlg->Title = "Save KV Host Program Setup";
  WireEvents();
}

void TForm1::WireEvents() {
  // bind turns a one-argument member handler into the callback a control stores, capturing this,
  // so every event below runs on this window with the firing control as sender.
  auto bind = [this](void (TForm1::*handler)(Control*)) {
    return [this, handler](Control* sender) { (this->*handler)(sender); };
  };
  OnResize = bind(&TForm1::FormResize);
  Exit1->OnClick = bind(&TForm1::Exit1Click);
  LoadHostSetupFile->OnClick = bind(&TForm1::LoadHostSetupFileClick);
  StoreHostSetupFile->OnClick = bind(&TForm1::StoreHostSetupFileClick);
  ShowLoggerPortSetup->OnClick = bind(&TForm1::ShowLoggerPortSetupClick);
  // Showing and closing the port setup run one handler; the sender it receives is all that differs
  // between the two calls.
  CloseLoggerPortSetup->OnClick = bind(&TForm1::ShowLoggerPortSetupClick);
  HostPortStats->OnClick = bind(&TForm1::HostPortStatsClick);
  AutoBaudRateDetection->OnClick = bind(&TForm1::AutoBaudRateDetectionClick);
  ToggleDebug->OnClick = bind(&TForm1::ToggleDebugClick);
  MenuAnnotateFile->OnClick = bind(&TForm1::MenuAnnotateFileClick);
  MenuAutoTimeUpdate->OnClick = bind(&TForm1::MenuAutoTimeUpdateClick);
  MenuUpdateTimeNow->OnClick = bind(&TForm1::MenuUpdateTimeNowClick);
  MenuMooredTimeUpdate->OnClick = bind(&TForm1::MooredTimeUpdatesClick);
  // Eight command buttons share BTGetSetup1Click; each call passes the clicked control as sender,
  // and that is all that differs between the calls.
  for (Control* c :
       std::initializer_list<Control*>{BTGetSetup1, BTGetSetup2, BTGetHardware, BTGetAnalog,
                                       BTBegin, BTSleep, BTHX3Defaults, PStore})
    c->OnClick = bind(&TForm1::BTGetSetup1Click);
  BTStop->OnClick = bind(&TForm1::BTStopClick);
  BTSendSetup1->OnClick = bind(&TForm1::BTSendSetup1Click);
  // Both Send Setup buttons run the same handler.
  BTSendSetup2->OnClick = bind(&TForm1::BTSendSetup1Click);
  BTClearMemory->OnClick = bind(&TForm1::BTClearMemoryClick);
  BTGetDirectory->OnClick = bind(&TForm1::BTGetDirectoryClick);
  BTUpload->OnClick = bind(&TForm1::BTUploadClick);
  BTCancelUpload->OnClick = bind(&TForm1::BTCancelUploadClick);
  BTExtract->OnClick = bind(&TForm1::BTExtractClick);
  LoadDefaultFlashSetup->OnClick = bind(&TForm1::LoadDefaultLoggerSetupClick);
  ResetToMonitor->OnClick = bind(&TForm1::ResetToMonitorClick);
  MenuChangeLoggerID->OnClick = bind(&TForm1::MenuChangeLoggerIDClick);
  MenuTestOneSerialPort->OnClick = bind(&TForm1::MenuTestOneSerialPortClick);
  MenuAnalog->OnClick = bind(&TForm1::MenuAnalogClick);
  MenuMoored->OnClick = bind(&TForm1::MenuMooredClick);
  MenuProfile->OnClick = bind(&TForm1::MenuProfileClick);
  MenuRealTimeOutput->OnClick = bind(&TForm1::MenuRealTimeOutputClick);
  MenuAdvanced->OnClick = bind(&TForm1::MenuIFeelLuckyClick);
  Menuqm2PassThru->OnClick = bind(&TForm1::Menuqm2PassThruClick);
  PCLogger->OnClick = bind(&TForm1::PCLoggerClick);
  LoggerPortCB->OnChange = bind(&TForm1::LoggerPortCBChange);
  // The port combo and the setup combo share one change handler.
  LoggerSetupCB->OnChange = bind(&TForm1::LoggerPortCBChange);
  Tabs->OnChange = bind(&TForm1::TabsChange);
  BTResetCounters->OnClick = bind(&TForm1::BTResetCountersClick);
  BTRecordArchive->OnClick = bind(&TForm1::BTRecordArchiveClick);
  BTRecord1Hour->OnClick = bind(&TForm1::BTRecord1HourClick);
  BTRecord1Day->OnClick = bind(&TForm1::BTRecord1DayClick);
  BTStopRecord->OnClick = bind(&TForm1::BTStopRecordClick);
  ReplayArchiveBT->OnClick = bind(&TForm1::ReplayArchiveBTClick);
  // The per-port arrays are indexed here by port number, 1 to 8, with three combos and two
  // up-downs in each row.
  for (int k = 1; k <= 8; ++k) {
    for (ComboBox* c : {PortTypeCB[k], DeckPortCB[k], DeckSetupCB[k]})
      c->OnChange = bind(&TForm1::PortType1CBChange);
    // These lambdas drop the arrow argument, because UDDeckType1Click and UDOutPort1Click take
    // only the sender.
    UDDeckType[k]->OnClick = [this](Control* sender, UDButton) { UDDeckType1Click(sender); };
    UDOutPort[k]->OnClick = [this](Control* sender, UDButton) { UDOutPort1Click(sender); };
  }
  BTLoadDeck->OnClick = bind(&TForm1::BTLoadDeckClick);
  BTRestoreDeck->OnClick = bind(&TForm1::BTRestoreDeckClick);
  BTClearDeck->OnClick = bind(&TForm1::CloseAllSurfacePortsClick);
  UDDeckRate->OnClick = [this](Control* sender, UDButton) { UDDeckRateClick(sender); };
  ReplayContinuousBT->OnClick = bind(&TForm1::ReplayContinuousBTClick);

  // Every edit of the setup pages. A person's click on an up-down rewrites its edit,
  // whose OnChange runs before the up-down's OnClick.
  auto bindUpDown = [this](void (TForm1::*handler)(Control*)) {
    return [this, handler](Control* sender, UDButton) { (this->*handler)(sender); };
  };
  // The combos whose change runs CBPort1SetupChange, as the edits and CBAutoStart below also do;
  // the nine fixed ones come first.
  std::vector<ComboBox*> setupCombos{CBHostPortSetup, DelayCombo, PreFlushCombo,
                                     WarmupCombo,     FlushCombo, SampleCombo,
                                     IntervalCombo,   FileCB,     OutputCB};
  // Each port adds its meter and setup combos, in port order; with the 7 analog and 4 pump combos
  // this makes 9 + 16 + 7 + 4 = 36 combos.
  for (int n = 1; n <= 8; ++n)
    setupCombos.insert(setupCombos.end(), {ComboMeter[n], CBPortSetup[n]});
  for (int n = 1; n <= 7; ++n) setupCombos.push_back(CBAnalog[n]);
  for (int n = 1; n <= 4; ++n) setupCombos.push_back(CBPump[n]);
  for (ComboBox* c : setupCombos) c->OnChange = bind(&TForm1::CBPort1SetupChange);
  for (Edit* e : {DelayEdit, PreFlushEdit, WarmupEdit, FlushEdit, SampleEdit, IntervalEdit})
    e->OnChange = bind(&TForm1::CBPort1SetupChange);
  CBAutoStart->OnClick = bind(&TForm1::CBPort1SetupChange);
  // Six up-downs share UDAnalogRateClick; UDLVCutOff and DelayUD below each have a handler of
  // their own.
  for (UpDown* ud : {UDAnalogRate, PreFlushUD, WarmupUD, FlushUD, SampleUD, IntervalUD})
    ud->OnClick = bindUpDown(&TForm1::UDAnalogRateClick);
  UDLVCutOff->OnClick = bindUpDown(&TForm1::UDLVCutOffClick);
  DelayUD->OnClick = bindUpDown(&TForm1::SamplingUDClicks);
  ModeCB->OnChange = bind(&TForm1::ModeCBChange);
  // The 8 + 7 + 4 boxes of the port, analog and pump rows all run SOPH1Click.
  for (int n = 1; n <= 8; ++n) SOPH[n]->OnClick = bind(&TForm1::SOPH1Click);
  for (int n = 1; n <= 7; ++n) AOPH[n]->OnClick = bind(&TForm1::SOPH1Click);
  for (int n = 1; n <= 4; ++n) POPH[n]->OnClick = bind(&TForm1::SOPH1Click);
  TimeSourceCB->OnChange = bind(&TForm1::TimeSourceCBChange);

  // The raw display and the terminal.
  RawSourceCB->OnChange = bind(&TForm1::RawPortCBChange);
  // Changing either the raw source or the raw port runs one handler.
  RawPortCB->OnChange = bind(&TForm1::RawPortCBChange);
  RawMuxIDUD->OnClick = bindUpDown(&TForm1::RawMuxIDUDClick);
  BTDisplayRaw->OnClick = bind(&TForm1::BTDisplayRawClick);
  // The key comes by reference, so EditSendTextKeyDown can change or clear it.
  EditSendText->OnKeyDown = [this](Control* sender, int& key) { EditSendTextKeyDown(sender, key); };
  BTSendText->OnClick = bind(&TForm1::BTSendTextClick);
  for (Button* b : {Button1, Button2, Button3, Button4}) b->OnClick = bind(&TForm1::Button1Click);
  // The factory pages.
  HardwareConfig->OnClick = bind(&TForm1::HardwareConfigClick);
  // The menu item and the page's Done button run the same handler, as AnalogCal and
  // BTDoneWithAnalog do below.
  BTDoneWithHardware->OnClick = bind(&TForm1::HardwareConfigClick);
  BTSendHardwareSetup->OnClick = bind(&TForm1::BTSendHardwareSetupClick);
  std::vector<ComboBox*> hardwareCombos{DeviceTypeCB, RunStopCB, StatusLEDCB};
  // The relay combos, from RelayCombos(), follow the three fixed combos and share their change
  // handler.
  for (ComboBox* c : RelayCombos()) hardwareCombos.push_back(c);
  for (ComboBox* c : hardwareCombos) c->OnChange = bind(&TForm1::HardwareSetupChange);
  SNEdit->OnChange = bind(&TForm1::HardwareSetupChange);
  AnalogCal->OnClick = bind(&TForm1::AnalogCalClick);
  BTDoneWithAnalog->OnClick = bind(&TForm1::AnalogCalClick);
  BTSendAnalogCalibration->OnClick = bind(&TForm1::BTSendAnalogCalibrationClick);
  // The calibration edits are indexed 0 to 7, unlike the 1-based port arrays above.
  for (int c = 0; c < 8; ++c) {
    MEOffset[c]->OnChange = bind(&TForm1::AnalogSetupChange);
    MEScale[c]->OnChange = bind(&TForm1::AnalogSetupChange);
  }
  for (Edit* e : {HWPassword, ALGPassword}) {
    // Both password edits share the key and change handlers; here too the key comes by reference.
    e->OnKeyDown = [this](Control* sender, int& key) { PasswordEditKeyDown(sender, key); };
    e->OnChange = bind(&TForm1::PasswordEditChange);
  }
  BTSaveAnalogFile->OnClick = bind(&TForm1::BTSaveAnalogFileClick);
  BTLoadAnalogFile->OnClick = bind(&TForm1::BTLoadAnalogFileClick);
  BTSaveHardwareFile->OnClick = bind(&TForm1::BTSaveHardwareFileClick);
  BTLoadHardwareFile->OnClick = bind(&TForm1::BTLoadHardwareFileClick);

  // The timers are wired last, but they were made disabled and are enabled only at the end of
  // start-up, so no tick can reach a handler while the window is still being built.
  Timer10ms->OnTimer = bind(&TForm1::Timer10msTimer);
  Timer475ms->OnTimer = bind(&TForm1::Timer475msTimer);
  Timer1000ms->OnTimer = bind(&TForm1::Timer1000msTimer);
  TTimeout->OnTimer = bind(&TForm1::TTimeoutTimer);
}

}  // namespace forms
