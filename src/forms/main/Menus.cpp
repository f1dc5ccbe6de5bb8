/*
 * Builds the main menu bar: a MainMenu root made with form.Add, then every item through MakeItem
 * with its parent, name and caption, so the parent passed sets the nesting. Four top-level menus
 * hang from MainMenu1 (Files, Logger_Port, Commands, Modes), and the factory settings item and the
 * logger time item each carry a submenu of their own. Items captioned "-" have names beginning
 * with N and sit between groups of items.
 */
#include "forms/main/Menus.h"

#include "forms/Build.h"

namespace forms {

using namespace toolkit;

void Menus::DeclareMenus(Form& form) {
  MainMenu1 = form.Add<MainMenu>(nullptr, "MainMenu1");
  Files1 = MakeItem(form, MainMenu1, "Files1", "&Files");
  LoadHostSetupFile =
      MakeItem(form, Files1, "LoadHostSetupFile", "Open Tidewell Host Setup File (KVH)");
  StoreHostSetupFile =
      MakeItem(form, Files1, "StoreHostSetupFile", "Save Tidewell Host Setup File (KVH)");
  Exit1 = MakeItem(form, Files1, "Exit1", "E&xit");

  MenuLoggerPortSetup = MakeItem(form, MainMenu1, "MenuLoggerPortSetup", "&Logger_Port");
  ShowLoggerPortSetup =
      MakeItem(form, MenuLoggerPortSetup, "ShowLoggerPortSetup", "Show Logger Port Setup");
  HostPortStats =
      MakeItem(form, MenuLoggerPortSetup, "HostPortStats", "Show Logger Port Statistics");
  N3 = MakeItem(form, MenuLoggerPortSetup, "N3", "-");
  AutoBaudRateDetection =
      MakeItem(form, MenuLoggerPortSetup, "AutoBaudRateDetection", "Auto Baud Rate Detection");

  CommandsMenu = MakeItem(form, MainMenu1, "CommandsMenu", "&Commands");
  MenuFactorySettings =
      MakeItem(form, CommandsMenu, "MenuFactorySettings", "Access Factory Settings");
  // factory only shortens the parent argument of the nine items below it.
  Control* factory = MenuFactorySettings;
  ResetToMonitor = MakeItem(form, factory, "ResetToMonitor", "Reset To Monitor");
  N4 = MakeItem(form, factory, "N4", "-");
  MenuChangeLoggerID = MakeItem(form, factory, "MenuChangeLoggerID", "Change Logger ID");
  N2 = MakeItem(form, factory, "N2", "-");
  AnalogCal = MakeItem(form, factory, "AnalogCal", "Show Analog Calibration");
  HardwareConfig = MakeItem(form, factory, "HardwareConfig", "Show Hardware Configuration");
  N11 = MakeItem(form, factory, "N11", "-");
  LoadDefaultFlashSetup =
      MakeItem(form, factory, "LoadDefaultFlashSetup", "Load Default Flash Setup");
  ToggleDebug = MakeItem(form, factory, "ToggleDebug", "Write Debug File");
  // N1 and the items after it take CommandsMenu as parent again, so they follow the factory
  // submenu instead of sitting in it.
  N1 = MakeItem(form, CommandsMenu, "N1", "-");
  MenuAnnotateFile = MakeItem(form, CommandsMenu, "MenuAnnotateFile", "Annotate Archive File");
  MenuLoggerTimeUpdate =
      MakeItem(form, CommandsMenu, "MenuLoggerTimeUpdate", "Synchronize Logger Time");
  // The automatic sync item is made already checked; together with MenuUpdateTimeNow it forms the
  // submenu of MenuLoggerTimeUpdate.
  MenuAutoTimeUpdate =
      MakeItem(form, MenuLoggerTimeUpdate, "MenuAutoTimeUpdate", "Automatic Time Sync");
  MenuAutoTimeUpdate->SetChecked(true);
  MenuUpdateTimeNow =
      MakeItem(form, MenuLoggerTimeUpdate, "MenuUpdateTimeNow", "Synchronize Time Now");
  // The moored time source item is a plain CommandsMenu item, not a child of the time sync item.
  MenuMooredTimeUpdate = MakeItem(form, CommandsMenu, "MenuMooredTimeUpdate", "Moored Time Source");
  N5 = MakeItem(form, CommandsMenu, "N5", "-");
  MenuTestOneSerialPort =
      MakeItem(form, CommandsMenu, "MenuTestOneSerialPort", "Test One Logger Port");

  Modes1 = MakeItem(form, MainMenu1, "Modes1", "&Modes");
  // Shown at design; applying a mode hides it.
  Menuqm2PassThru = MakeItem(form, Modes1, "Menuqm2PassThru", "qm2 Pass Thru");
  MenuMoored = MakeItem(form, Modes1, "MenuMoored", "Moored Logging");
  MenuProfile = MakeItem(form, Modes1, "MenuProfile", "Profile Logging");
  MenuRealTimeOutput = MakeItem(form, Modes1, "MenuRealTimeOutput", "Real Time Output");
  N6 = MakeItem(form, Modes1, "N6", "-");
  MenuAnalog = MakeItem(form, Modes1, "MenuAnalog", "Analog Output");
  MenuAdvanced = MakeItem(form, Modes1, "MenuAdvanced", "Advanced User");
  PCLogger = MakeItem(form, Modes1, "PCLogger", "PC-Logger");
}

}  // namespace forms
