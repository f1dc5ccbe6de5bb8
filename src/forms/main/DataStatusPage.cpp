#include "forms/main/DataStatusPage.h"

#include "forms/Build.h"

namespace forms {

using namespace toolkit;

namespace {

// Ports 1..4 in the left column, 5..8 in the right, each row three lines high.
int RowLeft(int port) {
  return port <= 4 ? 16 : 200;
}
int RowTop(int port) {
  return 46 + ((port - 1) % 4) * 72;
}

}  // namespace

void DataStatusPage::DeclareDataStatusPage(Form& form, TabSheet* sheet) {
  for (int k = 1; k <= 8; ++k) {
    const std::string n = std::to_string(k);
    const int left = RowLeft(k) + 80, top = RowTop(k);
    MTypeLabel[k] = MakeRightLabel(form, sheet, "M" + n + "TypeLabel", left, top, 80, "OFF");
    MStatusLabel[k] = MakeRightLabel(form, sheet, "M" + n + "StatusLabel", left, top + 15, 80, "0");
    MFileSizeLabel[k] =
        MakeRightLabel(form, sheet, "M" + n + "FileSizeLabel", left, top + 30, 80, "0 K");
  }
  for (int k = 1; k <= 7; ++k) {
    const int left = k <= 4 ? 416 : 504, top = 48 + ((k - 1) % 4) * 16;
    AnalogValue[k] =
        Make<Label>(form, sheet, "Analog" + std::to_string(k), left, top, 40, 13, "0.000");
  }
}

}  // namespace forms
