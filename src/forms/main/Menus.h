// The main window's menu bar.
#pragma once

#include "toolkit/Toolkit.h"

namespace forms {

// Holds one pointer per menu entry, each null until DeclareMenus assigns it; every field is a
// MenuItem except the MainMenu1 root.
struct Menus {
  toolkit::MainMenu* MainMenu1 = nullptr;
  toolkit::MenuItem* Files1 = nullptr;
  toolkit::MenuItem* LoadHostSetupFile = nullptr;
  toolkit::MenuItem* StoreHostSetupFile = nullptr;
  toolkit::MenuItem* Exit1 = nullptr;
  toolkit::MenuItem* MenuLoggerPortSetup = nullptr;
  toolkit::MenuItem* ShowLoggerPortSetup = nullptr;
  toolkit::MenuItem* HostPortStats = nullptr;
  // N3, N4, N2, N11, N1, N5 and N6 are the items captioned "-".
  toolkit::MenuItem* N3 = nullptr;
  toolkit::MenuItem* AutoBaudRateDetection = nullptr;
  toolkit::MenuItem* CommandsMenu = nullptr;
  // Parent of the nine items from ResetToMonitor to ToggleDebug.
  toolkit::MenuItem* MenuFactorySettings = nullptr;
  toolkit::MenuItem* ResetToMonitor = nullptr;
  toolkit::MenuItem* N4 = nullptr;
  toolkit::MenuItem* MenuChangeLoggerID = nullptr;
  toolkit::MenuItem* N2 = nullptr;
  toolkit::MenuItem* AnalogCal = nullptr;
  toolkit::MenuItem* HardwareConfig = nullptr;
  toolkit::MenuItem* N11 = nullptr;
  toolkit::MenuItem* LoadDefaultFlashSetup = nullptr;
  toolkit::MenuItem* ToggleDebug = nullptr;
  toolkit::MenuItem* N1 = nullptr;
  toolkit::MenuItem* MenuAnnotateFile = nullptr;
  // Parent of MenuAutoTimeUpdate, which starts checked, and of MenuUpdateTimeNow.
  toolkit::MenuItem* MenuLoggerTimeUpdate = nullptr;
  toolkit::MenuItem* MenuAutoTimeUpdate = nullptr;
  toolkit::MenuItem* MenuUpdateTimeNow = nullptr;
  toolkit::MenuItem* MenuMooredTimeUpdate = nullptr;
  toolkit::MenuItem* N5 = nullptr;
  toolkit::MenuItem* MenuTestOneSerialPort = nullptr;
  // Parent of the seven mode items from Menuqm2PassThru to PCLogger, with N6 among them.
  toolkit::MenuItem* Modes1 = nullptr;
  toolkit::MenuItem* Menuqm2PassThru = nullptr;
  toolkit::MenuItem* MenuMoored = nullptr;
  toolkit::MenuItem* MenuProfile = nullptr;
  toolkit::MenuItem* MenuRealTimeOutput = nullptr;
  toolkit::MenuItem* N6 = nullptr;
  toolkit::MenuItem* MenuAnalog = nullptr;
  toolkit::MenuItem* MenuAdvanced = nullptr;
  toolkit::MenuItem* PCLogger = nullptr;

  void DeclareMenus(toolkit::Form& form);
};

}  // namespace forms
