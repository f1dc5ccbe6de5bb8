#include "forms/Statistics.h"

#include <string>

#include "forms/Build.h"

namespace forms {

using namespace toolkit;

TStatsForm::TStatsForm() : Form("TStatsForm") {
  SetCaption("Statistics Form");
  SetFormStyle(FormStyle::StayOnTop);
  SetBounds(0, 0, 307, 301);
  SFLB[0] = nullptr;
  for (int k = 1; k <= kLines; ++k) {
    std::string name = "SFLB" + std::to_string(k);
    SFLB[k] = Make<Label>(*this, nullptr, name, 28, 48 + 16 * (k - 1), 240, 13, name);
    SFLB[k]->SetTransparent(false);
    if (k >= 5) SFLB[k]->SetVisible(false);
  }
}

}  // namespace forms
