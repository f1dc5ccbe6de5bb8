#include "forms/main/RealTimePage.h"

#include "forms/Build.h"

namespace forms {

using namespace toolkit;

void RealTimePage::DeclareRealTimePage(Form& form, TabSheet* sheet) {
  BTDisplayRaw = Make<Button>(form, sheet, "BTDisplayRaw", 8, 8, 100, 25, "Display Data");
  BTDisplayRaw->SetFontBold(true);
  Button3 = Make<Button>(form, sheet, "Button3", 528, 8, 97, 25, "Polled-Wake");
  Button4 = Make<Button>(form, sheet, "Button4", 528, 40, 97, 25, "Polled-Sleep");

  // Real TABs in the unit lines: the header's blanks line its words up with them.
  LBUnitHeader = Make<Label>(form, sheet, "LBUnitHeader", 16, 344, 300, 13,
                             "Logger IDs       Packets--Mod--Missing Packets");
  LBUnit = MakeRow<Label, 4>(form, sheet, "LBUnit%d", {16, 360, 300, 13, 0, 16}, "%d:");
  LBTimeUnit = Make<Label>(form, sheet, "LBTimeUnit", 16, 424, 300, 13, "Time Unit:");
  LBTimeUnit->SetVisible(false);
  BTResetCounters =
      Make<Button>(form, sheet, "BTResetCounters", 528, 360, 97, 25, "Reset Counters");
}

}  // namespace forms
