#include "forms/main/LoggerControlPage.h"

#include "forms/Build.h"

namespace forms {

using namespace toolkit;

void LoggerControlPage::DeclareLoggerControlPage(Form& form, TabSheet* sheet) {
  GroupBox7 = Make<GroupBox>(form, sheet, "GroupBox7", 160, 232, 273, 105, "Operational Controls");
  BTSleep = Make<Button>(form, GroupBox7, "BTSleep", 8, 24, 121, 25, "Sleep");
  BTBegin = Make<Button>(form, GroupBox7, "BTBegin", 144, 24, 121, 25, "Begin Sample");
  BTStop = Make<Button>(form, GroupBox7, "BTStop", 144, 64, 121, 25, "Stop");
  FlashSetupGB2 = Make<GroupBox>(form, sheet, "FlashSetupGB2", 448, 232, 137, 105, "Flash Setup");
  BTGetSetup2 = Make<Button>(form, FlashSetupGB2, "BTGetSetup2", 8, 24, 121, 25, "Get Setup");
  TimeSourceLB = Make<Label>(form, sheet, "TimeSourceLB", 16, 352, 70, 13, "Time Source");
  TimeSourceLB->SetVisible(false);
  TimeSourceCB = Make<ComboBox>(form, sheet, "TimeSourceCB", 16, 368, 185, 21);
  TimeSourceCB->SetItems(
      {"Internal - No Time Updates", "Host PC Time", "GPS Time", "GPS Time or Host PC  "});
  TimeSourceCB->SetVisible(false);
}

}  // namespace forms
