/*
 * Lays out the Port Setup tab: eight logger-port rows, then seven analog and four pump channel
 * rows, each row with a once-per-hour box. The host-port format combo and the flash Get/Send Setup
 * buttons come last. Each row group comes from MakeRow, and the loops after it fill combo lists
 * and captions by row number. The row arrays hold one more slot than rows, so the loops from 1 use
 * the row number directly as the index.
 */
#include "forms/main/PortSetupPage.h"

#include "config/SetupCodes.h"
#include "forms/Build.h"
#include "link/SerialFormats.h"

namespace forms {

using namespace toolkit;

namespace {

// "Once" over "per Hour", above a column of once-per-hour boxes.
void MakeHourHeaders(Form& form, TabSheet* sheet, const std::string& stem, int left, int top,
                     Label*& once, Label*& perHour) {
  once = Make<Label>(form, sheet, stem + "1", left, top, 45, 13, "Once");
  perHour = Make<Label>(form, sheet, stem + "2", left, top + 13, 45, 13, "per Hour");
}

}  // namespace

void PortSetupPage::DeclarePortSetupPage(Form& form, TabSheet* sheet) {
  // Logger ports: the type, line and box columns, one row per port.
  constexpr int kSerialTop = 40, kSerialStep = 28;
  // Label tops sit 4 pixels and check-box tops 2 pixels below each row's combo top, so captions
  // and boxes line up with the 21-pixel combos on rows 28 pixels apart.
  LBS = MakeRow<Label, 8>(form, sheet, "LBS%d", {16, kSerialTop + 4, 40, 13, 0, kSerialStep},
                          "Port %d");
  ComboMeter =
      MakeRow<ComboBox, 8>(form, sheet, "ComboMeter%d", {60, kSerialTop, 105, 21, 0, kSerialStep});
  CBPortSetup =
      MakeRow<ComboBox, 8>(form, sheet, "CBPort%dSetup", {172, kSerialTop, 89, 21, 0, kSerialStep});
  SOPH = MakeRow<CheckBox, 8>(form, sheet, "SOPH%d", {270, kSerialTop + 2, 17, 17, 0, kSerialStep});
  for (int n = 1; n <= 8; ++n) {
    ComboMeter[n]->SetItems(config::PortTypeItems());
    ComboMeter[n]->SetDesignText("OFF");
    // Port rows pass withOn as true; the host combo below leaves that argument out, so its list is
    // built with the parameter's default instead.
    CBPortSetup[n]->SetItems(kvlink::FormatComboItems(/*logger=*/false, /*withOn=*/true));
    CBPortSetup[n]->SetDesignText("OFF");
  }
  // The headers start at 258, 12 pixels left of the check-box column at 270, and sit above the
  // first row at 40.
  MakeHourHeaders(form, sheet, "SOPHLB", 258, 8, SOPHLB1, SOPHLB2);

  // Analog channels.
  constexpr int kAnalogTop = 40, kAnalogStep = 24;
  LBAnalogSetup = Make<Label>(form, sheet, "LBAnalogSetup", 304, 24, 167, 13,
                              "              Analog Ports              ");
  LBAnalogPort = MakeRow<Label, 7>(form, sheet, "LBAnalog%d",
                                   {304, kAnalogTop + 4, 44, 13, 0, kAnalogStep}, "Port %d");
  // Analog channels carry on the numbering after the eight logger ports: row 1 is captioned "Port
  // 9" and row 7 "Port 15", replacing the "Port %d" captions MakeRow gave.
  for (int n = 1; n <= 7; ++n) LBAnalogPort[n]->SetCaption("Port " + std::to_string(8 + n));
  CBAnalog =
      MakeRow<ComboBox, 7>(form, sheet, "CBAnalog%d", {350, kAnalogTop, 121, 21, 0, kAnalogStep});
  // Each channel gets its own list, built from its channel number.
  for (int n = 1; n <= 7; ++n) CBAnalog[n]->SetItems(config::AnalogStateItems(n));
  AOPH = MakeRow<CheckBox, 7>(form, sheet, "AOPH%d", {482, kAnalogTop + 2, 17, 17, 0, kAnalogStep});
  MakeHourHeaders(form, sheet, "AOPHLB", 470, 8, AOPHLB1, AOPHLB2);

  // Pumps, below the analog channels.
  constexpr int kPumpTop = 248, kPumpStep = 24;
  LBPump = Make<Label>(form, sheet, "LBPump", 304, 232, 167, 13,
                       "               Pump Ports               ");
  LBPumpPort = MakeRow<Label, 4>(form, sheet, "LBPump%d", {304, kPumpTop + 4, 44, 13, 0, kPumpStep},
                                 "Port %d");
  // Pump rows follow the analog ports: row 1 becomes "Port 16" and row 4 "Port 19".
  for (int n = 1; n <= 4; ++n) LBPumpPort[n]->SetCaption("Port " + std::to_string(15 + n));
  CBPump = MakeRow<ComboBox, 4>(form, sheet, "CBPump%d", {350, kPumpTop, 121, 21, 0, kPumpStep});
  for (int n = 1; n <= 4; ++n) CBPump[n]->SetItems(config::PumpStateItems(n));
  POPH = MakeRow<CheckBox, 4>(form, sheet, "POPH%d", {482, kPumpTop + 2, 17, 17, 0, kPumpStep});
  // Placed at 216, above the pump rows that start at 248, rather than at the top of the sheet.
  MakeHourHeaders(form, sheet, "POPHLB", 470, 216, POPHLB1, POPHLB2);

  // The logger's own link to this program, under the port rows.
  HostType = Make<Label>(form, sheet, "HostType", 16, 288, 150, 13, "Logger Host:");
  CBHostPortSetup = Make<ComboBox>(form, sheet, "CBHostPortSetup", 172, 284, 89, 21);
  CBHostPortSetup->SetItems(kvlink::FormatComboItems(/*logger=*/false));

  FlashSetupGB1 = Make<GroupBox>(form, sheet, "FlashSetupGB1", 512, 304, 113, 97, "Flash Setup");
  // These buttons are made with the group box as their parent instead of the sheet, so they are
  // positioned inside it.
  BTGetSetup1 = Make<Button>(form, FlashSetupGB1, "BTGetSetup1", 8, 24, 97, 25, "Get Setup");
  BTSendSetup1 = Make<Button>(form, FlashSetupGB1, "BTSendSetup1", 8, 60, 97, 25, "Send Setup");
}

}  // namespace forms
