#include "forms/HostMain.h"

#include "forms/Build.h"
#include "link/SerialFormats.h"

namespace forms {

using namespace toolkit;

TForm1::TForm1() : Form("TForm1") {
  SetCaption("KV Logger Host");
  SetBounds(0, 0, 827, 575);
  SetPosition(Position::ScreenCenter);
  DeclareMenus();
  DeclareLeftColumn();
  DeclarePages();
  Timer10ms = MakeTimer(*this, "Timer10ms", 5);
  Timer475ms = MakeTimer(*this, "Timer475ms", 1000);
  Timer1000ms = MakeTimer(*this, "Timer1000ms", 1000);
  TTimeout = MakeTimer(*this, "TTimeout", 1500);
  WireEvents();
}

void TForm1::DeclareMenus() {
  MainMenu1 = Add<MainMenu>(nullptr, "MainMenu1");
  Files1 = MakeItem(*this, MainMenu1, "Files1", "&Files");
  Exit1 = MakeItem(*this, Files1, "Exit1", "E&xit");

  MenuLoggerPortSetup = MakeItem(*this, MainMenu1, "MenuLoggerPortSetup", "&Logger_Port");
  ShowLoggerPortSetup =
      MakeItem(*this, MenuLoggerPortSetup, "ShowLoggerPortSetup", "Show Logger Port Setup");
  HostPortStats =
      MakeItem(*this, MenuLoggerPortSetup, "HostPortStats", "Show Logger Port Statistics");
  N3 = MakeItem(*this, MenuLoggerPortSetup, "N3", "-");
  AutoBaudRateDetection =
      MakeItem(*this, MenuLoggerPortSetup, "AutoBaudRateDetection", "Auto Baud Rate Detection");

  Commands1 = MakeItem(*this, MainMenu1, "Commands1", "&Commands");
  MenuFactorySettings =
      MakeItem(*this, Commands1, "MenuFactorySettings", "Access Factory Settings");
  ToggleDebug = MakeItem(*this, MenuFactorySettings, "ToggleDebug", "Write Debug File");
  N1 = MakeItem(*this, Commands1, "N1", "-");
  MenuAnnotateFile = MakeItem(*this, Commands1, "MenuAnnotateFile", "Annotate Archive File");
  MenuLoggerTimeUpdate =
      MakeItem(*this, Commands1, "MenuLoggerTimeUpdate", "Synchronize Logger Time");
  MenuAutoTimeUpdate =
      MakeItem(*this, MenuLoggerTimeUpdate, "MenuAutoTimeUpdate", "Automatic Time Sync");
  MenuAutoTimeUpdate->SetChecked(true);
  MenuUpdateTimeNow =
      MakeItem(*this, MenuLoggerTimeUpdate, "MenuUpdateTimeNow", "Synchronize Time Now");
  MenuMooredTimeUpdate = MakeItem(*this, Commands1, "MenuMooredTimeUpdate", "Moored Time Source");
}

void TForm1::DeclareLeftColumn() {
  PStore = Make<Panel>(*this, nullptr, "PStore", 8, 8, 150, 20, "Setup is ???");
  PStore->SetColor(Color::clYellow);
  PStore->SetFontBold(true);
  PStore->SetVisible(false);
  FlashPanel = Make<Panel>(*this, nullptr, "FlashPanel", 8, 32, 150, 20, "Bad Flash Operations");
  FlashPanel->SetColor(Color::clRed);
  FlashPanel->SetVisible(false);
  RemoteHostPanel =
      Make<Panel>(*this, nullptr, "RemoteHostPanel", 8, 56, 150, 20, "Remote Host Is On");
  RemoteHostPanel->SetColor(Color::clYellow);
  RemoteHostPanel->SetVisible(false);

  HostStatusGB = Make<GroupBox>(*this, nullptr, "HostStatusGB", 8, 80, 150, 73, "Host Status");
  LBHostDandT =
      Make<Label>(*this, HostStatusGB, "LBHostDandT", 8, 16, 134, 13, "MM/DD/YY  HH:MM:SS");
  HostMode = Make<Label>(*this, HostStatusGB, "HostMode", 8, 34, 134, 13, "Host Mode");
  COMStatus =
      Make<Label>(*this, HostStatusGB, "COMStatus", 8, 52, 134, 13, "No Logger Port Selected");

  LoggerPortGB =
      Make<GroupBox>(*this, nullptr, "LoggerPortGB", 8, 157, 150, 89, "Logger Port Setup");
  LoggerPortGB->SetVisible(false);
  LoggerPortCB = Make<ComboBox>(*this, LoggerPortGB, "LoggerPortCB", 8, 24, 134, 21);
  std::vector<std::string> ports = {"No Port Selected"};
  for (int n = 1; n <= 13; ++n) ports.push_back("COM " + std::to_string(n));
  LoggerPortCB->SetItems(ports);
  LoggerSetupCB = Make<ComboBox>(*this, LoggerPortGB, "LoggerSetupCB", 8, 56, 134, 21);
  LoggerSetupCB->SetItems(kvlink::FormatComboItems(/*logger=*/true));
  CloseLoggerPortSetup =
      Make<Panel>(*this, LoggerPortGB, "CloseLoggerPortSetup", 131, 2, 15, 15, "X");
  CloseLoggerPortSetup->SetColor(Color::clRed);
  CloseLoggerPortSetup->SetFontColor(Color::clWhite);
  CloseLoggerPortSetup->SetFontBold(true);

  LoggerStatusGB =
      Make<GroupBox>(*this, nullptr, "LoggerStatusGB", 8, 250, 150, 273, "Logger Status");
  Control* g = LoggerStatusGB;
  LBDandT = Make<Label>(*this, g, "LBDandT", 8, 20, 134, 13, "MM-DD-YY    HH:MM:SS");
  LBDrift = Make<Label>(*this, g, "LBDrift", 8, 35, 134, 13, "Drift:   HH:MM:SS");
  LBDrift->SetVisible(false);
  LoggerMode = Make<Label>(*this, g, "LoggerMode", 8, 53, 134, 13, "Logger Mode");
  LoggerMode->SetVisible(false);
  Label51 = Make<Label>(*this, g, "Label51", 8, 72, 50, 13, "Operation:");
  LBOperation = MakeRightLabel(*this, g, "LBOperation", 99, 72, 43, "Stand By");
  Label53 = Make<Label>(*this, g, "Label53", 8, 86, 45, 13, "Time Left");
  LBTimeLeft = MakeRightLabel(*this, g, "LBTimeLeft", 100, 86, 42, "00:00:00");
  LBRunStop = Make<Label>(*this, g, "LBRunStop", 8, 104, 134, 13, "Run/Stop Switch:  Disabled");
  LBPower = Make<Label>(*this, g, "LBPower", 8, 120, 134, 13, "Power Status:");
  LBRunNumber = Make<Label>(*this, g, "LBRunNumber", 8, 140, 134, 13, "Run Number:");
  LBRunSize = Make<Label>(*this, g, "LBRunSize", 8, 155, 134, 13, "Run File Size:");
  LBFree = Make<Label>(*this, g, "LBFree", 8, 176, 50, 13, "Free Disk:");
  LBFreeDisk = MakeRightLabel(*this, g, "LBFreeDisk", 126, 176, 16, "0 K");
  LBTotal = Make<Label>(*this, g, "LBTotal", 8, 190, 55, 13, "Total Disk:");
  LBTotalDisk = MakeRightLabel(*this, g, "LBTotalDisk", 126, 190, 16, "0 K");
  Label52 = Make<Label>(*this, g, "Label52", 8, 220, 45, 13, "Voltage:");
  LBCurrentV = MakeRightLabel(*this, g, "LBCurrentV", 111, 220, 31, "00.0 V");
  Label41 = Make<Label>(*this, g, "Label41", 8, 236, 92, 13, "Run Start Voltage:");
  LBStartV = MakeRightLabel(*this, g, "LBStartV", 111, 236, 31, "00.0 V");
  Label43 = Make<Label>(*this, g, "Label43", 8, 252, 86, 13, "Run End Voltage:");
  LBEndV = MakeRightLabel(*this, g, "LBEndV", 111, 252, 31, "00.0 V");
}

void TForm1::DeclarePages() {
  Tabs = Make<PageControl>(*this, nullptr, "Tabs", 168, 8, 641, 460);
  Tabs->SetHotTrack(true);
  Tabs->SetMultiLine(true);
  auto page = [&](const char* name, const char* caption) {
    auto* p = Add<TabSheet>(Tabs, name);
    p->SetCaption(caption);
    return p;
  };
  TSPortSetup = page("TSPortSetup", "Port Setup");
  TSLoggerControl = page("TSLoggerControl", "Logger Control");
  TSDataStatus = page("TSDataStatus", "Data Status");
  TSUpload = page("TSUpload", "Upload Logger Data");
  TSRealTime = page("TSRealTime", "Real Time Data");
  TSRecord = page("TSRecord", "Recording: OFF");
  TSPCLogger = page("TSPCLogger", "PC-Logger");
  TSHardware = page("TSHardware", "Hardware Configuration");
  TSAnalog = page("TSAnalog", "Analog Calibration");
  TSPlotSetup = page("TSPlotSetup", "Plot Setup");
  Tabs->SetActivePage(TSPortSetup);

  // Logger Control page.
  GroupBox7 = Make<GroupBox>(*this, TSLoggerControl, "GroupBox7", 160, 232, 273, 105,
                             "Operational Controls");
  BTSleep = Make<Button>(*this, GroupBox7, "BTSleep", 8, 24, 121, 25, "Sleep");
  BTBegin = Make<Button>(*this, GroupBox7, "BTBegin", 144, 24, 121, 25, "Begin Sample");
  BTStop = Make<Button>(*this, GroupBox7, "BTStop", 144, 64, 121, 25, "Stop");
  TimeSourceLB =
      Make<Label>(*this, TSLoggerControl, "TimeSourceLB", 16, 352, 70, 13, "Time Source");
  TimeSourceLB->SetVisible(false);
  TimeSourceCB = Make<ComboBox>(*this, TSLoggerControl, "TimeSourceCB", 16, 368, 185, 21);
  TimeSourceCB->SetItems(
      {"Internal - No Time Updates", "Host PC Time", "GPS Time", "GPS Time or Host PC  "});
  TimeSourceCB->SetVisible(false);

  // Upload Logger Data page.
  LBProfiles = Make<ListBox>(*this, TSUpload, "LBProfiles", 8, 40, 400, 340);
  LBProfiles->SetMultiSelect(true);
  BTGetDirectory =
      Make<Button>(*this, TSUpload, "BTGetDirectory", 424, 40, 185, 25, "Get Logger Directory");
  BTClearMemory =
      Make<Button>(*this, TSUpload, "BTClearMemory", 424, 80, 185, 25, "Clear Logger Memory");

  // Real Time Data page.
  BTDisplayRaw = Make<Button>(*this, TSRealTime, "BTDisplayRaw", 8, 8, 100, 25, "Display Data");
  BTDisplayRaw->SetFontBold(true);

  // PC-Logger page.
  PLoggerPort = Make<Panel>(*this, TSPCLogger, "PLoggerPort", 8, 8, 185, 25, "Logger Port:  COMXX");
}

void TForm1::WireEvents() {
  auto bind = [this](void (TForm1::*handler)(Control*)) {
    return [this, handler](Control* sender) { (this->*handler)(sender); };
  };
  OnResize = bind(&TForm1::FormResize);
  Exit1->OnClick = bind(&TForm1::Exit1Click);
  ShowLoggerPortSetup->OnClick = bind(&TForm1::ShowLoggerPortSetupClick);
  CloseLoggerPortSetup->OnClick = bind(&TForm1::ShowLoggerPortSetupClick);
  HostPortStats->OnClick = bind(&TForm1::HostPortStatsClick);
  AutoBaudRateDetection->OnClick = bind(&TForm1::AutoBaudRateDetectionClick);
  ToggleDebug->OnClick = bind(&TForm1::ToggleDebugClick);
  MenuAnnotateFile->OnClick = bind(&TForm1::MenuAnnotateFileClick);
  MenuAutoTimeUpdate->OnClick = bind(&TForm1::MenuAutoTimeUpdateClick);
  MenuUpdateTimeNow->OnClick = bind(&TForm1::MenuUpdateTimeNowClick);
  MenuMooredTimeUpdate->OnClick = bind(&TForm1::MooredTimeUpdatesClick);
  LoggerPortCB->OnChange = bind(&TForm1::LoggerPortCBChange);
  LoggerSetupCB->OnChange = bind(&TForm1::LoggerPortCBChange);
  Tabs->OnChange = bind(&TForm1::TabsChange);
  Timer10ms->OnTimer = bind(&TForm1::Timer10msTimer);
  Timer475ms->OnTimer = bind(&TForm1::Timer475msTimer);
  Timer1000ms->OnTimer = bind(&TForm1::Timer1000msTimer);
}

}  // namespace forms
