/*
 * Builds the main window's left column in one pass: three hidden notice panels, the host status
 * box, the hidden logger port setup box and the logger status box. Each Make call gets a parent
 * (nullptr for the form itself, or a group box), a name, left, top, width, height and usually a
 * caption, and its result goes into the matching LeftColumn field. The boxes are stacked with a
 * 4-pixel gap: host status runs from 80 to 153, port setup from 157 to 246, and logger status
 * starts at 250.
 */
#include "forms/main/LeftColumn.h"

#include <string>
#include <vector>

#include "forms/Build.h"
#include "link/SerialFormats.h"

namespace forms {

using namespace toolkit;

void LeftColumn::DeclareLeftColumn(Form& form) {
  // The three notice panels share left 8 and width 150 and step 24 pixels down (tops 8, 32, 56),
  // and all three start hidden.
  PStore = Make<Panel>(form, nullptr, "PStore", 8, 8, 150, 20, "Setup is ???");
  PStore->SetColor(Color::clYellow);
  PStore->SetFontBold(true);
  PStore->SetVisible(false);
  FlashPanel = Make<Panel>(form, nullptr, "FlashPanel", 8, 32, 150, 20, "Bad Flash Operations");
  FlashPanel->SetColor(Color::clRed);
  FlashPanel->SetVisible(false);
  RemoteHostPanel =
      Make<Panel>(form, nullptr, "RemoteHostPanel", 8, 56, 150, 20, "Remote Host Is On");
  RemoteHostPanel->SetColor(Color::clYellow);
  RemoteHostPanel->SetVisible(false);

  HostStatusGB = Make<GroupBox>(form, nullptr, "HostStatusGB", 8, 80, 150, 73, "Host Status");
  LBHostDandT =
      Make<Label>(form, HostStatusGB, "LBHostDandT", 8, 16, 134, 13, "MM/DD/YY  HH:MM:SS");
  // Its text changes every second: opaque, in its own colour (the face colour the box
  // shows as well), its repaint is the label alone, not the window and the group box
  // beneath it as well.
  LBHostDandT->SetTransparent(false);
  HostMode = Make<Label>(form, HostStatusGB, "HostMode", 8, 34, 134, 13, "Host Mode");
  COMStatus =
      Make<Label>(form, HostStatusGB, "COMStatus", 8, 52, 134, 13, "No Logger Port Selected");

  LoggerPortGB =
      Make<GroupBox>(form, nullptr, "LoggerPortGB", 8, 157, 150, 89, "Logger Port Setup");
  LoggerPortGB->SetVisible(false);
  LoggerPortCB = Make<ComboBox>(form, LoggerPortGB, "LoggerPortCB", 8, 24, 134, 21);
  // Index 0 is the no-port entry, so item n names COM n for n from 1 to 13, giving 14 items in
  // all.
  std::vector<std::string> ports = {"No Port Selected"};
  for (int n = 1; n <= 13; ++n) ports.push_back("COM " + std::to_string(n));
  LoggerPortCB->SetItems(ports);
  LoggerSetupCB = Make<ComboBox>(form, LoggerPortGB, "LoggerSetupCB", 8, 56, 134, 21);
  LoggerSetupCB->SetItems(kvlink::FormatComboItems(/*logger=*/true));
  // The close mark is a 15-pixel red panel with a bold white X; at left 131 its right edge (146)
  // stays inside the 150-wide box.
  CloseLoggerPortSetup =
      Make<Panel>(form, LoggerPortGB, "CloseLoggerPortSetup", 131, 2, 15, 15, "X");
  CloseLoggerPortSetup->SetColor(Color::clRed);
  CloseLoggerPortSetup->SetFontColor(Color::clWhite);
  CloseLoggerPortSetup->SetFontBold(true);

  LoggerStatusGB =
      Make<GroupBox>(form, nullptr, "LoggerStatusGB", 8, 250, 150, 273, "Logger Status");
  // g only shortens the parent argument of the status rows below.
  Control* g = LoggerStatusGB;
  LBDandT = Make<Label>(form, g, "LBDandT", 8, 20, 134, 13, "MM-DD-YY    HH:MM:SS");
  LBDrift = Make<Label>(form, g, "LBDrift", 8, 35, 134, 13, "Drift:   HH:MM:SS");
  // Drift and logger mode start hidden, while the other status rows show their design text.
  LBDrift->SetVisible(false);
  LoggerMode = Make<Label>(form, g, "LoggerMode", 8, 53, 134, 13, "Logger Mode");
  LoggerMode->SetVisible(false);
  Label51 = Make<Label>(form, g, "Label51", 8, 72, 50, 13, "Operation:");
  // Every right-aligned value label ends at 142, the right edge of the full-width labels (8+134):
  // here 99+43, and below 100+42, 126+16 and 111+31.
  LBOperation = MakeRightLabel(form, g, "LBOperation", 99, 72, 43, "Stand By");
  Label53 = Make<Label>(form, g, "Label53", 8, 86, 45, 13, "Time Left");
  LBTimeLeft = MakeRightLabel(form, g, "LBTimeLeft", 100, 86, 42, "00:00:00");
  LBRunStop = Make<Label>(form, g, "LBRunStop", 8, 104, 134, 13, "Run/Stop Switch:  Disabled");
  LBPower = Make<Label>(form, g, "LBPower", 8, 120, 134, 13, "Power Status:");
  LBRunNumber = Make<Label>(form, g, "LBRunNumber", 8, 140, 134, 13, "Run Number:");
  LBRunSize = Make<Label>(form, g, "LBRunSize", 8, 155, 134, 13, "Run File Size:");
  LBFree = Make<Label>(form, g, "LBFree", 8, 176, 50, 13, "Free Disk:");
  LBFreeDisk = MakeRightLabel(form, g, "LBFreeDisk", 126, 176, 16, "0 K");
  LBTotal = Make<Label>(form, g, "LBTotal", 8, 190, 55, 13, "Total Disk:");
  LBTotalDisk = MakeRightLabel(form, g, "LBTotalDisk", 126, 190, 16, "0 K");
  Label52 = Make<Label>(form, g, "Label52", 8, 220, 45, 13, "Voltage:");
  LBCurrentV = MakeRightLabel(form, g, "LBCurrentV", 111, 220, 31, "00.0 V");
  Label41 = Make<Label>(form, g, "Label41", 8, 236, 92, 13, "Run Start Voltage:");
  LBStartV = MakeRightLabel(form, g, "LBStartV", 111, 236, 31, "00.0 V");
  Label43 = Make<Label>(form, g, "Label43", 8, 252, 86, 13, "Run End Voltage:");
  LBEndV = MakeRightLabel(form, g, "LBEndV", 111, 252, 31, "00.0 V");
}

}  // namespace forms
