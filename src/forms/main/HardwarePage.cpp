/*
 * Lays out the Hardware Setup tab. On the left are the status panel, the get, send, load and save
 * buttons, a password edit, a serial number with up-down, and three choice combos. The right-hand
 * Relay Assignments group holds columns of port labels and relay combos. They cover serial ports
 * 1..8, analog ports 9..15 and pump power 16..18, plus a pump-plus-purge row for port 19.
 * RelayCombos later flattens these nineteen combos into one array in port order.
 */
#include "forms/main/HardwarePage.h"

#include <string>
#include <vector>

#include "forms/Build.h"

namespace forms {

using namespace toolkit;

namespace {

// Ten items: index 0 is None, 1..8 are Relay 1..8 and 9 is Self Powered. For relays, a combo's
// item index therefore equals its relay number.
std::vector<std::string> RelayItems() {
  std::vector<std::string> items{"None"};
  for (int r = 1; r <= 8; ++r) items.push_back("Relay " + std::to_string(r));
  items.push_back("Self Powered");
  return items;
}

// A column of port labels and relay combos; `firstPort` names its first row.
template <std::size_t N>
void MakeRelayColumn(Form& form, GroupBox* group, const char* labelPattern,
                     const char* comboPattern, int left, int top, int firstPort,
                     std::array<Label*, N + 1>& labels, std::array<ComboBox*, N + 1>& combos) {
  constexpr int kStep = 28;
  // The whole arrays are overwritten with MakeRow's results, filled from index 1. Labels sit 4
  // below their combos so the text lines up, and the combos start just past the 44-wide labels.
  labels = MakeRow<Label, N>(form, group, labelPattern, {left, top + 4, 44, 13, 0, kStep});
  combos = MakeRow<ComboBox, N>(form, group, comboPattern, {left + 46, top, 85, 21, 0, kStep});
  for (std::size_t k = 1; k <= N; ++k) {
    // Captions count on from firstPort, so the analog column, with firstPort 9, labels its rows
    // Port 9..Port 15.
    labels[k]->SetCaption("Port " + std::to_string(firstPort + static_cast<int>(k) - 1));
    combos[k]->SetItems(RelayItems());
    // Every relay combo starts on None.
    combos[k]->SetItemIndex(0);
  }
}

ComboBox* MakeChoice(Form& form, TabSheet* sheet, const std::string& name, int top,
                     std::vector<std::string> items) {
  auto* c = Make<ComboBox>(form, sheet, name, 16, top, 185, 21);
  c->SetItems(std::move(items));
  // Each choice combo starts on its first item, such as "None Selected" or "No Switch".
  c->SetItemIndex(0);
  return c;
}

}  // namespace

std::array<ComboBox*, 19> HardwarePage::RelayCombos() const {
  std::array<ComboBox*, 19> all{};
  // all[i] holds the combo captioned Port i+1. Serial ports fill 0..7, analog 8..14 and pumps
  // 15..18, and RelayPP[4] lands at 18.
  for (int n = 1; n <= 8; ++n) all[n - 1] = RelaySP[n];
  for (int n = 1; n <= 7; ++n) all[7 + n] = RelayAP[n];
  for (int n = 1; n <= 4; ++n) all[14 + n] = RelayPP[n];
  return all;
}

void HardwarePage::DeclareHardwarePage(Form& form, TabSheet* sheet) {
  HardwarePanel =
      Make<Panel>(form, sheet, "HardwarePanel", 16, 8, 185, 25, "Hardware Setup is Not Current");
  HardwarePanel->SetColor(Color::clYellow);
  BTGetHardware =
      Make<Button>(form, sheet, "BTGetHardware", 16, 40, 185, 25, "Get Hardware Configuration");
  BTSendHardwareSetup = Make<Button>(form, sheet, "BTSendHardwareSetup", 16, 72, 185, 25,
                                     "Send Hardware Configuration");
  HWPassword = Make<Edit>(form, sheet, "HWPassword", 16, 104, 185, 21);
  HWPassword->SetText("Enter Password");
  BTLoadHardwareFile = Make<Button>(form, sheet, "BTLoadHardwareFile", 16, 136, 185, 25,
                                    "Load Hardware Config File");
  BTSaveHardwareFile = Make<Button>(form, sheet, "BTSaveHardwareFile", 16, 168, 185, 25,
                                    "Save Hardware Config File");

  LBSerialNumber = Make<Label>(form, sheet, "LBSerialNumber", 16, 204, 100, 13, "Serial Number");
  SNEdit = Make<Edit>(form, sheet, "SNEdit", 16, 220, 65, 21);
  SNEdit->SetText("0");
  UDSerialNumber = Make<UpDown>(form, sheet, "UDSerialNumber", 81, 220, 16, 21);
  UDSerialNumber->SetMin(0);
  // Together with SNEdit's starting text, the serial number starts at 0 and can be stepped up to
  // 1000.
  UDSerialNumber->SetMax(1000);
  UDSerialNumber->SetPosition(0);
  UDSerialNumber->SetAssociate(SNEdit);
  LBDeviceType = Make<Label>(form, sheet, "LBDeviceType", 16, 248, 120, 13, "Device/MeterType");
  DeviceTypeCB =
      MakeChoice(form, sheet, "DeviceTypeCB", 264, {"None Selected", "qm2Plus", "HX3", "Vestro"});
  LBRunStopSwitch =
      Make<Label>(form, sheet, "LBRunStopSwitch", 16, 292, 120, 13, "Run/Stop Switch");
  RunStopCB = MakeChoice(
      form, sheet, "RunStopCB", 308,
      {"No Switch", "SX-28 Normal Polarity", "SX-28 Reverse Polarity", "Direct Input Switch"});
  LBStatusLED = Make<Label>(form, sheet, "LBStatusLED", 16, 336, 120, 13, "Status LED");
  StatusLEDCB = MakeChoice(form, sheet, "StatusLEDCB", 352,
                           {"No Status LED", "SX-28 Status LED", "Direct Status LED"});

  RelayGB = Make<GroupBox>(form, sheet, "RelayGB", 216, 8, 409, 265, "Relay Assignments");
  constexpr int kTop = 40;
  LBSerialPorts = Make<Label>(form, RelayGB, "LBSerialPorts", 8, 20, 131, 13, "Serial Ports");
  LBAnalogPorts = Make<Label>(form, RelayGB, "LBAnalogPorts", 142, 20, 131, 13, "Analog Ports");
  LBPumpPower = Make<Label>(form, RelayGB, "LBPumpPower", 276, 20, 125, 13, "Pump Power");
  MakeRelayColumn<8>(form, RelayGB, "LBRelaySP%d", "RelaySP%d", 8, kTop, 1, LBRelaySP, RelaySP);
  MakeRelayColumn<7>(form, RelayGB, "LBRelayAP%d", "RelayAP%d", 142, kTop, 9, LBRelayAP, RelayAP);
  // Pumps 1..3 under "Pump Power"; pump 4 under its own heading below them.
  std::array<Label*, 4> pumpLabels{};
  std::array<ComboBox*, 4> pumpCombos{};
  MakeRelayColumn<3>(form, RelayGB, "LBRelayPP%d", "RelayPP%d", 276, kTop, 16, pumpLabels,
                     pumpCombos);
  for (int n = 1; n <= 3; ++n) {
    LBRelayPP[n] = pumpLabels[n];
    RelayPP[n] = pumpCombos[n];
  }
  LBPumpPurge =
      Make<Label>(form, RelayGB, "LBPumpPurge", 276, kTop + 3 * 28 + 8, 125, 13, "Pump + Purge");
  std::array<Label*, 2> purgeLabel{};
  std::array<ComboBox*, 2> purgeCombo{};
  // Row top 40 + 4*28 + 4 = 156, under the purge heading's 132..145, and firstPort 19 captions it
  // Port 19.
  MakeRelayColumn<1>(form, RelayGB, "LBRelayPP4", "RelayPP4", 276, kTop + 4 * 28 + 4, 19,
                     purgeLabel, purgeCombo);
  LBRelayPP[4] = purgeLabel[1];
  RelayPP[4] = purgeCombo[1];

  // 544 + 81 = 625, the right edge of RelayGB (216 + 409).
  BTDoneWithHardware = Make<Button>(form, sheet, "BTDoneWithHardware", 544, 284, 81, 25, "Done");
  // The button spans x 8..625 across the page, below the status LED combo at 352.
  BTHX3Defaults = Make<Button>(
      form, sheet, "BTHX3Defaults", 8, 384, 617, 25,
      "Load Default Hardware Setup, Analog Calibration, Mux ID and Host Interface Setup into "
      "Flash Memory");
}

}  // namespace forms
