/*
 * Lays out the PC-Logger page: a port panel and a rate box at the top, three setup buttons on the
 * right, a line of underlined column headers at top 104, and eight rows of port controls from top
 * 128. MakeRow builds each column from a name pattern and geometry into an array indexed by row
 * number, and the code here touches only slots 1 to 8. The closing loop fills each row's combos
 * and hides every row control except its name label and function combo, so a fresh page shows only
 * those two per row, with the function set to "In Active".
 */
#include "forms/main/PcLoggerPage.h"

#include <string>
#include <vector>

#include "forms/Build.h"
#include "link/SerialFormats.h"

namespace forms {

using namespace toolkit;

namespace {

// All headers share top 104 and height 13, and each is passed a width of 0.
Label* MakeHeader(Form& form, TabSheet* sheet, const char* name, int left, const char* caption) {
  auto* l = Make<Label>(form, sheet, name, left, 104, 0, 13, caption);
  l->SetFontUnderline(true);
  return l;
}

// Starts at k = 1 because the rows use slots 1 to N-1; each up-down gets step 1, the given range
// and start, and is hidden.
template <std::size_t N>
void SetUpDownRange(const std::array<UpDown*, N>& row, int32_t min, int32_t max, int32_t at) {
  for (std::size_t k = 1; k < N; ++k) {
    row[k]->SetMin(min);
    row[k]->SetMax(max);
    row[k]->SetIncrement(1);
    row[k]->SetPosition(at);
    row[k]->SetVisible(false);
  }
}

}  // namespace

void PcLoggerPage::DeclarePcLoggerPage(Form& form, TabSheet* sheet) {
  PLoggerPort = Make<Panel>(form, sheet, "PLoggerPort", 8, 8, 185, 25, "Logger Port:  COMXX");

  GroupBox9 = Make<GroupBox>(form, sheet, "GroupBox9", 208, 4, 257, 89, "PC Logger ID = 1");
  LBDeckRate = Make<Label>(form, GroupBox9, "LBDeckRate", 12, 20, 120, 13, "Sample Rate:  1 .0 Hz");
  LBDeckInterval =
      Make<Label>(form, GroupBox9, "LBDeckInterval", 12, 40, 150, 13, "Sample Interval:");
  CBRecordPCTime =
      Make<CheckBox>(form, GroupBox9, "CBRecordPCTime", 12, 62, 160, 17, "Add PC Time to Port 9 ");
  // The rate up-down is 37 pixels high and spans both the rate and interval lines of the box; it
  // runs from 1 to 20 and starts at 1.
  UDDeckRate = Make<UpDown>(form, GroupBox9, "UDDeckRate", 176, 18, 16, 37);
  UDDeckRate->SetMin(1);
  UDDeckRate->SetMax(20);
  UDDeckRate->SetIncrement(1);
  UDDeckRate->SetPosition(1);

  BTClearDeck = Make<Button>(form, sheet, "BTClearDeck", 480, 8, 121, 25, "Clear Setup");
  BTLoadDeck = Make<Button>(form, sheet, "BTLoadDeck", 480, 38, 121, 25, "Load New Setup");
  BTRestoreDeck =
      Make<Button>(form, sheet, "BTRestoreDeck", 480, 68, 121, 25, "Restore Last Setup");
  // The yellow panel below the port panel starts by reporting that no setup is loaded.
  PCLoggerPanel = Make<Panel>(form, sheet, "PCLoggerPanel", 8, 44, 185, 41, "Setup is Not Loaded");
  PCLoggerPanel->SetColor(Color::clYellow);

  // A row's name carries its count, and its widest, "Port 8:  Out 2047M" (the largest
  // 32-bit count), takes 93 pixels in the view's font: the names start at the page's
  // margin of 8, and the function combo 8 pixels further in, its right edge kept.
  PCInHdr = MakeHeader(form, sheet, "PCInHdr", 8, "  PC  I/O  ");
  Label55 = MakeHeader(form, sheet, "Label55", 96, "      Port Function      ");
  LBCP = MakeHeader(form, sheet, "LBCP", 208, "   COM Ports   ");
  LBPorHdr = MakeHeader(form, sheet, "LBPorHdr", 288, "         Port Setup        ");
  PCOutHdr = MakeHeader(form, sheet, "PCOutHdr", 384,
                        "                      PC  Outputs                     ");

  // Row labels sit 4 pixels below kRowTop, centring 13 pixels on the 21-pixel combos; PCOutDropped
  // sits at +16, under the row's name label at the same left of 8.
  constexpr int kRowTop = 128, kRowStep = 28;
  PCPort =
      MakeRow<Label, 8>(form, sheet, "PCPort%d", {8, kRowTop + 4, 96, 13, 0, kRowStep}, "Port %d");
  PortTypeCB =
      MakeRow<ComboBox, 8>(form, sheet, "PortType%dCB", {104, kRowTop, 97, 21, 0, kRowStep});
  DeckPortCB =
      MakeRow<ComboBox, 8>(form, sheet, "DeckPort%dCB", {208, kRowTop, 73, 21, 0, kRowStep});
  DeckSetupCB =
      MakeRow<ComboBox, 8>(form, sheet, "DeckSetup%dCB", {288, kRowTop, 89, 21, 0, kRowStep});
  LBDeckType = MakeRow<Label, 8>(form, sheet, "LBDeckType%d",
                                 {392, kRowTop + 4, 110, 13, 0, kRowStep}, "Output Logger ID X");
  UDDeckType = MakeRow<UpDown, 8>(form, sheet, "UDDeckType%d", {504, kRowTop, 16, 21, 0, kRowStep});
  PCOutPort = MakeRow<Label, 8>(form, sheet, "PCOutPort%d", {528, kRowTop + 4, 50, 13, 0, kRowStep},
                                "Port X");
  UDOutPort = MakeRow<UpDown, 8>(form, sheet, "UDOutPort%d", {580, kRowTop, 16, 21, 0, kRowStep});
  // The backlog label spans 392 to 602, covering the space LBDeckType through UDOutPort use (392
  // to 596), so an input row's backlog and an output row's source take the same place.
  PCInBacklog =
      MakeRow<Label, 8>(form, sheet, "PCInBacklog%d", {392, kRowTop + 4, 210, 13, 0, kRowStep}, "");
  PCOutDropped =
      MakeRow<Label, 8>(form, sheet, "PCOutDropped%d", {8, kRowTop + 16, 80, 13, 0, kRowStep}, "");
  // Logger ID runs 1 to 4 starting at 2; channel runs 1 to 9 starting at 1.
  SetUpDownRange(UDDeckType, 1, 4, 2);
  SetUpDownRange(UDOutPort, 1, 9, 1);

  // Item 0 is "OFF" and item n is "COMn" with no space, for n from 1 to 20: 21 items, unlike the
  // left column's 13-port list.
  std::vector<std::string> ports = {"OFF"};
  for (int n = 1; n <= 20; ++n) ports.push_back("COM" + std::to_string(n));
  // After this loop only each row's PCPort label and PortTypeCB stay visible; the up-downs were
  // already hidden by SetUpDownRange.
  for (int k = 1; k <= 8; ++k) {
    PortTypeCB[k]->SetItems({"In Active", "Meter Input", "Logger Output"});
    PortTypeCB[k]->SetDesignText("In Active");
    DeckPortCB[k]->SetItems(ports);
    DeckPortCB[k]->SetVisible(false);
    DeckSetupCB[k]->SetItems(kvlink::FormatComboItems(/*logger=*/true));
    DeckSetupCB[k]->SetVisible(false);
    LBDeckType[k]->SetVisible(false);
    PCOutPort[k]->SetVisible(false);
    PCInBacklog[k]->SetVisible(false);
    PCOutDropped[k]->SetVisible(false);
    // Dropped counts are drawn in red.
    PCOutDropped[k]->SetFontColor(Color::clRed);
  }
}

}  // namespace forms
