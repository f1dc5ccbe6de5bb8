/*
 * Holds the PC-Logger record rate and drives the page's eight port rows. UDDeckRateClick snaps the
 * rate up-down through SnapRatePosition's tables and turns the result into PcLoggerInterval. The
 * row handlers show or hide each row's controls by its function combo. Edits reach
 * PcPorts.PcPortTable and the ports only when BTLoadDeckClick loads them, and BTRestoreDeckClick
 * puts the rows back to that last load. ShowPcSetupNotLoaded shows PCLoggerPanel whenever it is
 * given anything but 1: the edit handlers pass 0 and a load passes 1.
 */
#include "datafiles/PcLogger.h"

#include <algorithm>

#include "datafiles/PcPortTable.h"
#include "forms/Forms.h"
#include "link/PortSlots.h"
#include "platform/Format.h"

namespace datafiles {

PcLoggerState PcLogger;

// Example: a step from 7 to 9 is upward and gives kPcLoggerRateUp[9] = 10 Hz, while a step from 9
// to 7 gives kPcLoggerRateDown[7] = 6 Hz.
int32_t SnapRatePosition(int32_t position, int32_t lastPosition) {
  // A host setup file can give any position; the tables end at 21 and 0 Hz divides.
  const int32_t p = std::clamp(position, 1, 20);
  if (p == 1 || p == 20) return p;
  // A position equal to lastPosition uses the down table. The initial lastPosition of -1 sends the
  // first call to the up table.
  return p > lastPosition ? kPcLoggerRateUp[p] : kPcLoggerRateDown[p];
}

void ResetPcLogger() {
  PcLogger = {};
}

}  // namespace datafiles

namespace forms {

using datafiles::PcPorts;
using toolkit::Color;

namespace {

// Matches the clicked up-down by pointer against rows 1..8 and returns 0 when none owns it, so the
// handlers then do nothing.
int RowOf(const std::array<toolkit::UpDown*, 9>& row, toolkit::Control* sender) {
  for (int k = 1; k <= 8; ++k)
    if (row[k] == sender) return k;
  return 0;
}

void ColourBySelection(toolkit::ComboBox* combo) {
  // Item 0, or -1 with nothing chosen, paints the combo red.
  combo->SetColor(combo->ItemIndex() > 0 ? Color::clWindow : Color::clRed);
}

}  // namespace

void TForm1::ShowPcSetupNotLoaded(int flag) {
  PCLoggerPanel->SetVisible(flag != 1);
}

void TForm1::ShowUpDownValue(const char* format, toolkit::Label* label, toolkit::UpDown* upDown) {
  label->SetCaption(platform::Format(format, static_cast<int>(upDown->Position())));
}

void TForm1::ShowPcPortRow(int k) {
  const int f = PortTypeCB[k]->ItemIndex();
  // An inactive row has its port and setup combos put back on item 0, so a later switch to a
  // function starts unchosen.
  if (f == datafiles::kPortInactive) {
    DeckPortCB[k]->SetItemIndex(0);
    DeckSetupCB[k]->SetItemIndex(0);
  }
  // Only functions 0..2 change visibility; -1 leaves the row's controls as they were.
  if (f >= 0 && f <= 2) {
    DeckPortCB[k]->SetVisible(f != 0);
    DeckSetupCB[k]->SetVisible(f != 0);
    for (toolkit::Control* c : {static_cast<toolkit::Control*>(LBDeckType[k]),
                                static_cast<toolkit::Control*>(UDDeckType[k]),
                                static_cast<toolkit::Control*>(PCOutPort[k]),
                                static_cast<toolkit::Control*>(UDOutPort[k])})
      c->SetVisible(f == 2);
  }
  if (f == datafiles::kPortLoggerOutput) {
    ShowUpDownValue("Output Logger ID=%1d", LBDeckType[k], UDDeckType[k]);
    ShowUpDownValue("Port=%1d", PCOutPort[k], UDOutPort[k]);
  }
  // This also runs for -1, whose combos keep whatever visibility they had.
  if (f != 0) {
    ColourBySelection(DeckPortCB[k]);
    ColourBySelection(DeckSetupCB[k]);
  }
}

// Re-lays all eight rows whatever the sender, which is why callers can pass nullptr. Each column
// header shows only while at least one row shows that column.
void TForm1::PortType1CBChange(Control*) {
  ShowPcSetupNotLoaded(0);
  bool anyIn = false, anyOut = false;
  for (int k = 1; k <= 8; ++k) {
    ShowPcPortRow(k);
    anyIn = anyIn || PCPort[k]->Visible();
    anyOut = anyOut || PCOutPort[k]->Visible();
  }
  PCInHdr->SetVisible(anyIn);
  PCOutHdr->SetVisible(anyOut);
}

void TForm1::UDDeckType1Click(Control* sender) {
  ShowPcSetupNotLoaded(0);
  if (const int k = RowOf(UDDeckType, sender); k != 0)
    ShowUpDownValue("Output Logger ID=%d", LBDeckType[k], UDDeckType[k]);
}

void TForm1::UDOutPort1Click(Control* sender) {
  ShowPcSetupNotLoaded(0);
  if (const int k = RowOf(UDOutPort, sender); k != 0)
    ShowUpDownValue("Port=%d", PCOutPort[k], UDOutPort[k]);
}

// Opens the slot's port with the row's COM and setup items, then writes the row into the table as
// both the live and the loaded values that RestorePcPort later puts back.
void TForm1::LoadPcPort(int k) {
  kvlink::OpenPortWithSetup(k, DeckPortCB[k]->ItemIndex(), DeckSetupCB[k]->ItemIndex());
  datafiles::PcPortEntry& e = PcPorts.PcPortTable[k];
  e.portFunction = PortTypeCB[k]->ItemIndex();
  e.sourceUnit = UDDeckType[k]->Position();
  e.sourceChannel = UDOutPort[k]->Position();
  e.loadedPortFunction = e.portFunction;
  e.loadedSourceUnit = e.sourceUnit;
  e.loadedSourceChannel = e.sourceChannel;
  e.loadedComIndex = DeckPortCB[k]->ItemIndex();
  e.loadedFormatCode = DeckSetupCB[k]->ItemIndex();
}

void TForm1::BTLoadDeckClick(Control*) {
  // Every slot is closed before any is opened again, so no opening in the second loop meets a port
  // still held from the previous load by another slot.
  for (int k = 1; k <= 8; ++k) kvlink::CloseCommPort(k);
  for (int k = 1; k <= 8; ++k) LoadPcPort(k);
  ShowPcSetupNotLoaded(1);
}

void TForm1::RestorePcPort(int k) {
  datafiles::PcPortEntry& e = PcPorts.PcPortTable[k];
  // The live values become the rows as edited; the rows then show the last load.
  e.portFunction = PortTypeCB[k]->ItemIndex();
  e.sourceUnit = UDDeckType[k]->Position();
  e.sourceChannel = UDOutPort[k]->Position();
  // The loaded values are written only by LoadPcPort, so before any load they put the rows back on
  // 0.
  PortTypeCB[k]->SetItemIndex(e.loadedPortFunction);
  UDDeckType[k]->SetPosition(e.loadedSourceUnit);
  UDOutPort[k]->SetPosition(e.loadedSourceChannel);
  DeckPortCB[k]->SetItemIndex(e.loadedComIndex);
  DeckSetupCB[k]->SetItemIndex(e.loadedFormatCode);
}

void TForm1::BTRestoreDeckClick(Control*) {
  ShowPcSetupNotLoaded(0);
  for (int k = 1; k <= 8; ++k) RestorePcPort(k);
  PortType1CBChange(nullptr);
}

// Each row is set inactive and the whole page re-laid. ShowPcPortRow then puts each row's port and
// setup combos on 0; the port table itself changes only at the next load.
void TForm1::CloseAllSurfacePortsClick(Control*) {
  for (int k = 1; k <= 8; ++k) {
    PortTypeCB[k]->SetItemIndex(datafiles::kPortInactive);
    PortType1CBChange(PortTypeCB[k]);
  }
}

void TForm1::UDDeckRateClick(Control*) {
  auto& pc = datafiles::PcLogger;
  const int32_t position = datafiles::SnapRatePosition(UDDeckRate->Position(), pc.LastRatePosition);
  UDDeckRate->SetPosition(position);
  // Example: position 8 gives 1000 / 8 = 125 ms. The clamp to 1..20 in SnapRatePosition keeps the
  // divisor above zero.
  pc.PcLoggerInterval = 1000 / position;
  LBDeckRate->SetCaption(platform::Format("Deck Rate: %2d Hz", static_cast<int>(position)));
  LBDeckInterval->SetCaption(
      platform::Format("Deck Interval: %4ld ms", static_cast<long>(pc.PcLoggerInterval)));
  // Stored after snapping, so the next click is compared with the snapped position, not the raw
  // one.
  pc.LastRatePosition = static_cast<int16_t>(position);
}

// Re-lays the rows, then closes and reopens all eight ports. The last call repeats the one that
// ends BTLoadDeckClick.
void TForm1::ApplyPcPortSetup() {
  PortType1CBChange(nullptr);
  BTLoadDeckClick(nullptr);
  ShowPcSetupNotLoaded(1);
}

void TForm1::ResetDeckSetupCombos() {
  // Puts every row's setup combo on item 6; nothing reaches the ports until the next load.
  for (int k = 1; k <= 8; ++k) DeckSetupCB[k]->SetItemIndex(6);
}

}  // namespace forms
