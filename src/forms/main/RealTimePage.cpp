/*
 * Lays out the Real Time Data tab: the data display with its source, channel and unit pickers, and
 * a one-line terminal to the logger. Below them sit the per-unit counter lines and their reset
 * button. The channel picker, unit label and unit spinner all start hidden.
 */
#include "forms/main/RealTimePage.h"

#include <string>
#include <vector>

#include "forms/Build.h"

namespace forms {

using namespace toolkit;

void RealTimePage::DeclareRealTimePage(Form& form, TabSheet* sheet) {
  BTDisplayRaw = Make<Button>(form, sheet, "BTDisplayRaw", 8, 8, 100, 25, "Display Data");
  BTDisplayRaw->SetFontBold(true);
  // The two polled-mode buttons share the right-hand column, 32 pixels apart.
  Button3 = Make<Button>(form, sheet, "Button3", 528, 8, 97, 25, "Polled-Wake");
  Button4 = Make<Button>(form, sheet, "Button4", 528, 40, 97, 25, "Polled-Sleep");

  RawSourceCB = Make<ComboBox>(form, sheet, "RawSourceCB", 120, 10, 145, 21);
  RawSourceCB->SetItems({"Parsed Data", "Raw Logger Data", "Raw PC Logger Data"});
  RawSourceCB->SetDesignText("Select Data Source");
  RawPortCB = Make<ComboBox>(form, sheet, "RawPortCB", 272, 10, 121, 21);
  std::vector<std::string> channels;
  // Eight port entries then one analog entry: nine items, so index 8 is "All Analog Data".
  for (int k = 1; k <= 8; ++k) channels.push_back("Display Port " + std::to_string(k));
  channels.push_back("All Analog Data");
  RawPortCB->SetItems(channels);
  RawPortCB->SetDesignText("Display Direct Input");
  RawPortCB->SetVisible(false);
  // "XXX" is only the caption at layout time.
  RawMuxIDLB = Make<Label>(form, sheet, "RawMuxIDLB", 400, 14, 88, 13, "Logger  ID:  XXX");
  RawMuxIDLB->SetVisible(false);
  RawMuxIDUD = Make<UpDown>(form, sheet, "RawMuxIDUD", 488, 10, 17, 21);
  // The unit spinner runs from 1 to 4 and starts at 2.
  RawMuxIDUD->SetMin(1);
  RawMuxIDUD->SetMax(4);
  RawMuxIDUD->SetPosition(2);
  RawMuxIDUD->SetVisible(false);

  Memo1 = Make<Memo>(form, sheet, "Memo1", 8, 72, 617, 224);
  Memo1->SetReadOnly(true);
  Memo1->SetScrollBars(ScrollBars::Vertical);
  Memo1->SetRightToLeftReading(true);
  // The display holds at most 10000 characters.
  Memo1->SetMaxLength(10000);
  EditSendText = Make<Edit>(form, sheet, "EditSendText", 8, 306, 409, 21);
  EditSendText->SetText("Enter Text");
  BTSendText = Make<Button>(form, sheet, "BTSendText", 424, 304, 97, 25, "Send w/o CR LF");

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
