/*
 * Lays out the Data Status tab. Each logger port 1..8 gets a three-line block of captions with
 * right-hand value labels for type, rate and file size. After those come seven analog readings,
 * the analog file size, and a hidden PC Logger heading with eight hidden rows. RowLeft and RowTop
 * place the port blocks in two columns of four, 72 pixels per block. All per-port arrays are
 * filled from index 1, leaving slot 0 null.
 */
#include "forms/main/DataStatusPage.h"

#include "forms/Build.h"

namespace forms {

using namespace toolkit;

namespace {

// Ports 1..4 in the left column, 5..8 in the right, each row three lines high.
int RowLeft(int port) {
  // Port 4 stays in the left column at 16, while port 5 starts the right column at 200.
  return port <= 4 ? 16 : 200;
}
int RowTop(int port) {
  // Port 6 gives 46 + 1*72 = 118, and ports 1 and 5 share the top at 46.
  return 46 + ((port - 1) % 4) * 72;
}

}  // namespace

void DataStatusPage::DeclareDataStatusPage(Form& form, TabSheet* sheet) {
  // The headers' blanks centre them over their columns.
  LBSerial = Make<Label>(form, sheet, "LBSerial", 16, 24, 344, 13,
                         "                         Logger Port Inputs                         ");
  for (int k = 1; k <= 8; ++k) {
    const std::string n = std::to_string(k);
    // Each value label starts 80 right of its caption column, so port 5's values begin at x 280.
    const int left = RowLeft(k) + 80, top = RowTop(k);
    MLabel[k] =
        Make<Label>(form, sheet, "M" + n + "Label", RowLeft(k), top, 72, 13, "Port " + n + ":");
    MBPSLabel[k] = Make<Label>(form, sheet, "M" + n + "BPSLabel", RowLeft(k), top + 15, 72, 13,
                               "Bytes/Second:");
    MFSLabel[k] =
        Make<Label>(form, sheet, "M" + n + "FSLabel", RowLeft(k), top + 30, 72, 13, "File Size:");
    MTypeLabel[k] = MakeRightLabel(form, sheet, "M" + n + "TypeLabel", left, top, 80, "OFF");
    MStatusLabel[k] = MakeRightLabel(form, sheet, "M" + n + "StatusLabel", left, top + 15, 80, "0");
    // Value lines are 15 apart, matching the three caption lines to their left.
    MFileSizeLabel[k] =
        MakeRightLabel(form, sheet, "M" + n + "FileSizeLabel", left, top + 30, 80, "0 K");
  }
  for (int k = 1; k <= 7; ++k) {
    // Inputs 1..4 take the column at x 416 and inputs 5..7 the column at 504, 16 apart. Input 6
    // gets top 48 + 1*16 = 64.
    const int left = k <= 4 ? 416 : 504, top = 48 + ((k - 1) % 4) * 16;
    AnalogValue[k] =
        Make<Label>(form, sheet, "Analog" + std::to_string(k), left, top, 40, 13, "0.000");
    // Each "A" caption sits 40 left of its reading, so input 1's caption is at 376, aligned with
    // the analog heading.
    LBA[k] = Make<Label>(form, sheet, "LBA" + std::to_string(k), left - 40, top, 32, 13,
                         "A" + std::to_string(k) + ":");
  }
  LBAnalog =
      Make<Label>(form, sheet, "LBAnalog", 376, 24, 176, 13, "   Logger Analog Inputs  - Volts   ");
  AnalogFS = Make<Label>(form, sheet, "AnalogFS", 376, 120, 88, 13, "Analog File Size:  ");
  AnalogFileSizeLabel = Make<Label>(form, sheet, "AnalogFileSizeLabel", 464, 120, 64, 13, "0 K");

  DSPCPorts = Make<Label>(form, sheet, "DSPCPorts", 376, 160, 176, 13,
                          "               PC Logger               ");
  DSPCPorts->SetVisible(false);
  // The rows start at y 184 and step 16 down, under the hidden heading at 160.
  DSPCPort = MakeRow<Label, 8>(form, sheet, "DSPCPort%d", {376, 184, 176, 13, 0, 16});
  for (int k = 1; k <= 8; ++k) {
    // As designed: the right column's captions carry no colon until the first second.
    DSPCPort[k]->SetCaption(RowText(k <= 4 ? "Port %d:" : "Port %d", k));
    // Every PC Logger row starts hidden, like its heading.
    DSPCPort[k]->SetVisible(false);
  }
}

}  // namespace forms
