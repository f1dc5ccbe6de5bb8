// The main window. Its controls carry their given names; its event handlers are
// member functions under their given names, defined with the subsystem they belong
// to (app/, monitor/, ...) and wired to the controls in HostMain.cpp.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/Toolkit.h"

namespace forms {

class TForm1 : public toolkit::Form {
 public:
  TForm1();

  using Control = toolkit::Control;

  // Menus.
  toolkit::MainMenu* MainMenu1;
  toolkit::MenuItem* Files1;
  toolkit::MenuItem* Exit1;
  toolkit::MenuItem* MenuLoggerPortSetup;
  toolkit::MenuItem* ShowLoggerPortSetup;
  toolkit::MenuItem* HostPortStats;
  toolkit::MenuItem* N3;
  toolkit::MenuItem* AutoBaudRateDetection;
  toolkit::MenuItem* Commands1;
  toolkit::MenuItem* MenuFactorySettings;
  toolkit::MenuItem* ToggleDebug;
  toolkit::MenuItem* N1;
  toolkit::MenuItem* MenuAnnotateFile;
  toolkit::MenuItem* MenuLoggerTimeUpdate;
  toolkit::MenuItem* MenuAutoTimeUpdate;
  toolkit::MenuItem* MenuUpdateTimeNow;
  toolkit::MenuItem* MenuMooredTimeUpdate;

  // Left column.
  toolkit::Panel* PStore;
  toolkit::Panel* FlashPanel;
  toolkit::Panel* RemoteHostPanel;
  toolkit::GroupBox* HostStatusGB;
  toolkit::Label* LBHostDandT;
  toolkit::Label* HostMode;
  toolkit::Label* COMStatus;
  toolkit::GroupBox* LoggerPortGB;
  toolkit::ComboBox* LoggerPortCB;
  toolkit::ComboBox* LoggerSetupCB;
  toolkit::Panel* CloseLoggerPortSetup;
  toolkit::GroupBox* LoggerStatusGB;
  toolkit::Label* LBDandT;
  toolkit::Label* LBDrift;
  toolkit::Label* LoggerMode;
  toolkit::Label* Label51;
  toolkit::Label* LBOperation;
  toolkit::Label* Label53;
  toolkit::Label* LBTimeLeft;
  toolkit::Label* LBRunStop;
  toolkit::Label* LBPower;
  toolkit::Label* LBRunNumber;
  toolkit::Label* LBRunSize;
  toolkit::Label* LBFree;
  toolkit::Label* LBFreeDisk;
  toolkit::Label* LBTotal;
  toolkit::Label* LBTotalDisk;
  toolkit::Label* Label52;
  toolkit::Label* LBCurrentV;
  toolkit::Label* Label41;
  toolkit::Label* LBStartV;
  toolkit::Label* Label43;
  toolkit::Label* LBEndV;

  // Pages.
  toolkit::PageControl* Tabs;
  toolkit::TabSheet* TSPortSetup;
  toolkit::TabSheet* TSLoggerControl;
  toolkit::TabSheet* TSDataStatus;
  toolkit::TabSheet* TSUpload;
  toolkit::TabSheet* TSRealTime;
  toolkit::TabSheet* TSRecord;
  toolkit::TabSheet* TSPCLogger;
  toolkit::TabSheet* TSHardware;
  toolkit::TabSheet* TSAnalog;
  toolkit::TabSheet* TSPlotSetup;

  // Logger Control page.
  toolkit::GroupBox* GroupBox7;
  toolkit::Button* BTBegin;
  toolkit::Button* BTStop;
  toolkit::Button* BTSleep;
  toolkit::Label* TimeSourceLB;
  toolkit::ComboBox* TimeSourceCB;
  // Upload Logger Data page.
  toolkit::ListBox* LBProfiles;
  toolkit::Button* BTClearMemory;
  toolkit::Button* BTGetDirectory;
  // Real Time Data page.
  toolkit::Button* BTDisplayRaw;
  // PC-Logger page.
  toolkit::Panel* PLoggerPort;

  // Timers.
  toolkit::Timer* Timer10ms;
  toolkit::Timer* Timer475ms;
  toolkit::Timer* Timer1000ms;
  toolkit::Timer* TTimeout;

  // Start-up, exit and the main timers.
  void FormCreate(Control* sender);
  void InitMainFormState();
  void Timer10msTimer(Control* sender);
  void Timer475msTimer(Control* sender);
  void Timer1000msTimer(Control* sender);
  void Exit1Click(Control* sender);
  void BTExitClick(Control* sender);

  // The logger port, its statistics and watchdog.
  void LoggerPortCBChange(Control* sender);
  void ShowLoggerPortSetupGroup();
  void HideLoggerPortSetupGroup();
  void ShowLoggerPortSetupClick(Control* sender);
  void AutoBaudRateDetectionClick(Control* sender);
  void MarkLinkAlive();
  void LinkStatisticsSecond();
  void LinkWatchdogStep();

  // The host clock's labels.
  void UpdateHostClock();

  // Layout and the statistics window.
  void FormResize(Control* sender);
  void TabsChange(Control* sender);
  void HostPortStatsClick(Control* sender);
  void ToggleDebugClick(Control* sender);
  void MenuAnnotateFileClick(Control* sender);

  // The logger's status record.
  void ShowLoggerStatus();
  void ShowRunStopSwitch(int16_t code);
  void ShowFlashPanel();
  void MenuAutoTimeUpdateClick(Control* sender);
  void MenuUpdateTimeNowClick(Control* sender);
  void MooredTimeUpdatesClick(Control* sender);

 private:
  void DeclareMenus();
  void DeclareLeftColumn();
  void DeclarePages();
  void WireEvents();
};

}  // namespace forms
