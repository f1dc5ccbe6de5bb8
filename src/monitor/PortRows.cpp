// The status-driven port rows: which port, analog and pump rows, and which of their
// once-per-hour boxes, the window shows.
#include "config/SetupPages.h"
#include "forms/Forms.h"

namespace forms {

using config::SetupPages;

void TForm1::ShowOncePerHourBoxes(int on) {
  for (toolkit::Label* header : {SOPHLB1, SOPHLB2, AOPHLB1, AOPHLB2, POPHLB1, POPHLB2})
    header->SetVisible(false);
  if (on == 0) {
    SetOncePerHourMask(0);
    for (auto& row : SetupPages.SerialSetupRows) row.box->SetVisible(false);
    for (auto& row : SetupPages.AnalogSetupRows) row.box->SetVisible(false);
    for (auto& row : SetupPages.PumpSetupRows) row.box->SetVisible(false);
    return;
  }
  // A box whose row is hidden keeps its visibility: the row operations hide it with the row.
  auto showColumn = [](auto& rows, toolkit::Label* once, toolkit::Label* perHour) {
    bool anyRow = false;
    for (auto& row : rows)
      if (row.label->Visible()) {
        anyRow = true;
        row.box->SetVisible(true);
      }
    if (anyRow) {
      once->SetVisible(true);
      perHour->SetVisible(true);
    }
  };
  showColumn(SetupPages.SerialSetupRows, SOPHLB1, SOPHLB2);
  showColumn(SetupPages.AnalogSetupRows, AOPHLB1, AOPHLB2);
  showColumn(SetupPages.PumpSetupRows, POPHLB1, POPHLB2);
}

}  // namespace forms
