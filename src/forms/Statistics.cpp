/*
 * Builds an always-on-top window of nine opaque labels, SFLB[1]..SFLB[9], stacked 16 pixels apart
 * from top 48. Labels 5 to 9 start hidden.
 */
#include "forms/Statistics.h"

#include "forms/Build.h"

namespace forms {

using namespace toolkit;

TStatsForm::TStatsForm() : Form("TStatsForm") {
  SetCaption("Statistics Form");
  SetFormStyle(FormStyle::StayOnTop);
  SetBounds(0, 0, 307, 301);
  SFLB = MakeRow<Label, kLines>(*this, nullptr, "SFLB%d",
                                {.left = 28, .top = 48, .width = 240, .height = 13, .stepTop = 16},
                                "SFLB%d");
  for (int k = 1; k <= kLines; ++k) {
    SFLB[k]->SetTransparent(false);
    if (k >= 5) SFLB[k]->SetVisible(false);
  }
}

}  // namespace forms
