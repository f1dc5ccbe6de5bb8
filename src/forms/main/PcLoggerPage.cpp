#include "forms/main/PcLoggerPage.h"

#include <string>
#include <vector>

#include "forms/Build.h"
#include "link/SerialFormats.h"

namespace forms {

using namespace toolkit;

void PcLoggerPage::DeclarePcLoggerPage(Form& form, TabSheet* sheet) {
  PLoggerPort = Make<Panel>(form, sheet, "PLoggerPort", 8, 8, 185, 25, "Logger Port:  COMXX");

  constexpr int kRowTop = 128, kRowStep = 28;
  DeckPortCB =
      MakeRow<ComboBox, 8>(form, sheet, "DeckPort%dCB", {208, kRowTop, 73, 21, 0, kRowStep});
  DeckSetupCB =
      MakeRow<ComboBox, 8>(form, sheet, "DeckSetup%dCB", {288, kRowTop, 89, 21, 0, kRowStep});
  PCPort = MakeRow<Label, 8>(form, sheet, "PCPort%d", {16, kRowTop + 4, 184, 13, 0, kRowStep},
                             "Port %d");
  std::vector<std::string> ports = {"OFF"};
  for (int n = 1; n <= 20; ++n) ports.push_back("COM" + std::to_string(n));
  for (int k = 1; k <= 8; ++k) {
    DeckPortCB[k]->SetItems(ports);
    DeckPortCB[k]->SetVisible(false);
    DeckSetupCB[k]->SetItems(kvlink::FormatComboItems(/*logger=*/true));
    DeckSetupCB[k]->SetVisible(false);
  }
}

}  // namespace forms
