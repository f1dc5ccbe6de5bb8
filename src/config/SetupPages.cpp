// The setup pages' row tables and the operations every setup handler shares: the
// "Setup is Current" panel, the moored and polled extras, the rate label, the
// once-per-hour mask and the rows' getters.
#include "config/SetupPages.h"

#include <initializer_list>

#include "config/SetupCodes.h"
#include "forms/Forms.h"
#include "platform/Format.h"

namespace config {

SetupPagesState SetupPages;

void ResetSetupPages() {
  SetupPages = {};
}

std::string AnalogRateText(int16_t rate) {
  const int r = rate;
  return platform::Format("%1d Hz  %4d ms", r, r == 0 ? 0 : 1000 / r);
}

toolkit::Color AnalogRateColor(int16_t rate, int fileFormatIndex) {
  if (fileFormatIndex > 0) return rate > 6 ? toolkit::Color::clRed : toolkit::Color::clSilver;
  return rate > 10 ? toolkit::Color::clYellow : toolkit::Color::clSilver;
}

std::string CutOffText(int32_t tenths) {
  return platform::Format("%4.1f V", tenths * 0.1);
}

}  // namespace config

namespace forms {

using config::SetupPages;

void TForm1::InitPortSetupControls() {
  for (int n = 1; n <= 8; ++n)
    SetupPages.SerialSetupRows[n - 1] = {LBS[n], ComboMeter[n], CBPortSetup[n], SOPH[n],
                                         config::SerialPortHourBit(n)};
  for (int n = 1; n <= 7; ++n)
    SetupPages.AnalogSetupRows[n - 1] = {LBAnalogPort[n], CBAnalog[n], AOPH[n],
                                         config::AnalogHourBit(n)};
  for (int n = 1; n <= 4; ++n)
    SetupPages.PumpSetupRows[n - 1] = {LBPumpPort[n], CBPump[n], POPH[n], config::PumpHourBit(n)};
}

void TForm1::ResetAnalogCombos() {
  for (int n = 1; n <= 7; ++n) CBAnalog[n]->SetItemIndex(0);
}

void TForm1::ResetPumpCombos() {
  for (int n = 1; n <= 4; ++n) CBPump[n]->SetItemIndex(0);
}

void TForm1::SetSetupCurrent(int flag) {
  if (flag == 1) {
    PStore->SetCaption("Setup is Current");
    PStore->SetColor(toolkit::Color::clSilver);
  } else if (flag == 0) {
    PStore->SetCaption("Setup is Not Current");
    PStore->SetColor(toolkit::Color::clYellow);
  }
  FormResize(nullptr);
}

void TForm1::SetPolledMode(int32_t on) {
  SetupPages.OncePerHourEnabled = on;
  ShowIntervalControls(on);
  ShowOncePerHourBoxes(on);
}

void TForm1::ShowPolledButtons(int on) {
  for (toolkit::Button* b : {Button1, Button2, Button3, Button4}) b->SetVisible(on != 0);
}

void TForm1::ShowIntervalControls(int on) {
  const bool shown = on != 0;
  for (toolkit::Control* c : std::initializer_list<toolkit::Control*>{
           LBSampleInterval, IntervalUD, IntervalEdit, IntervalCombo, BTSleep})
    c->SetVisible(shown);
  // Without the interval the group keeps its right edge and shrinks to one column.
  GroupBox7->SetLeft(shown ? 168 : 297);
  GroupBox7->SetWidth(shown ? 265 : 136);
  BTBegin->SetLeft(shown ? 136 : 8);
  BTStop->SetLeft(shown ? 136 : 8);
}

void TForm1::ShowAnalogRate() {
  const auto rate = static_cast<int16_t>(UDAnalogRate->Position());
  LBAnalogRate->SetColor(config::AnalogRateColor(rate, FileCB->ItemIndex()));
  LBAnalogRate->SetCaption(config::AnalogRateText(rate));
}

void TForm1::UDAnalogRateClick(Control*) {
  ShowAnalogRate();
  SetSetupCurrent(0);
}

void TForm1::SetOncePerHourMask(uint32_t mask) {
  int checked = 0;
  auto set = [&](toolkit::CheckBox* box, uint32_t bit) {
    box->SetChecked((mask & bit) != 0);
    if (mask & bit) ++checked;
  };
  for (auto& row : SetupPages.SerialSetupRows) set(row.box, row.bit);
  for (auto& row : SetupPages.AnalogSetupRows) set(row.box, row.bit);
  for (auto& row : SetupPages.PumpSetupRows) set(row.box, row.bit);
  if (checked > 0) ShowOncePerHourBoxes(1);
}

uint32_t TForm1::GetOncePerHourMask() const {
  uint32_t mask = 0;
  for (auto& row : SetupPages.SerialSetupRows)
    if (row.box->Checked()) mask |= row.bit;
  for (auto& row : SetupPages.AnalogSetupRows)
    if (row.box->Checked()) mask |= row.bit;
  for (auto& row : SetupPages.PumpSetupRows)
    if (row.box->Checked()) mask |= row.bit;
  return mask;
}

void TForm1::CheckPortSetupComplete(bool& ok) const {
  for (auto& row : SetupPages.SerialSetupRows)
    if (row.type->ItemIndex() < 0 || row.line->ItemIndex() < 0) ok = false;
  for (auto& row : SetupPages.AnalogSetupRows)
    if (row.state->ItemIndex() < 0) ok = false;
  for (auto& row : SetupPages.PumpSetupRows)
    if (row.state->ItemIndex() < 0) ok = false;
}

std::array<int16_t, 7> TForm1::GetAnalogStates() const {
  std::array<int16_t, 7> states{};
  for (int j = 0; j < 7; ++j)
    states[j] = static_cast<int16_t>(SetupPages.AnalogSetupRows[j].state->ItemIndex());
  return states;
}

std::array<int16_t, 4> TForm1::GetPumpStates() const {
  std::array<int16_t, 4> states{};
  for (int j = 0; j < 4; ++j)
    states[j] = static_cast<int16_t>(SetupPages.PumpSetupRows[j].state->ItemIndex());
  return states;
}

void TForm1::SetAnalogStates(std::span<const int16_t, 7> states) {
  for (int j = 0; j < 7; ++j) {
    const int v = states[j];
    const bool offered = v >= config::kAnalogOff && v <= config::kAnalogPumpOn;
    SetupPages.AnalogSetupRows[j].state->SetItemIndex(offered ? v : int{config::kAnalogOff});
  }
}

void TForm1::SetPumpStates(std::span<const int16_t, 4> states) {
  // A state the combo does not offer leaves it without a selection, for the operator to choose.
  for (int j = 0; j < 4; ++j) SetupPages.PumpSetupRows[j].state->SetItemIndex(states[j]);
}

void TForm1::SetSerialPortSetup(int row, int type, int code) {
  if (row < 0 || row >= 8) return;
  SetupPages.SerialSetupRows[row].type->SetItemIndex(type);
  SetupPages.SerialSetupRows[row].line->SetItemIndex(code);
}

void TForm1::SetSerialPortSetups(std::span<const int16_t, 8> types,
                                 std::span<const int32_t, 8> bauds,
                                 std::span<const int16_t, 8> dataBits) {
  for (int j = 0; j < 8; ++j) {
    const int16_t type = types[j];
    // A port of no known type is shown off, whatever its line settings say.
    const bool known = type >= config::kPortQm2 && type <= config::kPortKvLogger;
    const int code = known ? config::BaudToSetupCode(bauds[j], dataBits[j]) : kvlink::kFormatOff;
    SetSerialPortSetup(j, type, code);
  }
}

namespace {
// A row's label and combos follow `shown`; its box shows only when the boxes are on too.
void ShowRow(std::initializer_list<toolkit::Control*> row, toolkit::CheckBox* box, int shown,
             int32_t oncePerHourOn) {
  for (toolkit::Control* c : row) c->SetVisible(shown != 0);
  box->SetVisible(shown != 0 && (oncePerHourOn & 0xFFFF) != 0);
}
}  // namespace

void TForm1::ShowSerialPortRow(int row, int shown, int32_t oncePerHourOn) {
  if (row < 0 || row >= 8) return;
  const auto& r = SetupPages.SerialSetupRows[row];
  ShowRow({r.label, r.type, r.line}, r.box, shown, oncePerHourOn);
}

void TForm1::ShowAnalogPortRow(int row, int shown, int32_t oncePerHourOn) {
  if (row < 0 || row >= 7) return;
  const auto& r = SetupPages.AnalogSetupRows[row];
  ShowRow({r.label, r.state}, r.box, shown, oncePerHourOn);
}

void TForm1::ShowPumpPortRow(int row, int shown, int32_t oncePerHourOn) {
  if (row < 0 || row >= 4) return;
  const auto& r = SetupPages.PumpSetupRows[row];
  ShowRow({r.label, r.state}, r.box, shown, oncePerHourOn);
}

void TForm1::ShowOncePerHourBoxes(int on) {
  for (toolkit::Label* header : {SOPHLB1, SOPHLB2, AOPHLB1, AOPHLB2, POPHLB1, POPHLB2})
    header->SetVisible(false);
  if (on == 0) {
    SetOncePerHourMask(0);
    for (auto& row : SetupPages.SerialSetupRows) row.box->SetVisible(false);
    for (auto& row : SetupPages.AnalogSetupRows) row.box->SetVisible(false);
    for (auto& row : SetupPages.PumpSetupRows) row.box->SetVisible(false);
    return;
  }
  // A box whose row is hidden keeps its visibility: the row operations hide it with the row.
  auto showColumn = [](auto& rows, toolkit::Label* once, toolkit::Label* perHour) {
    bool anyRow = false;
    for (auto& row : rows)
      if (row.label->Visible()) {
        anyRow = true;
        row.box->SetVisible(true);
      }
    if (anyRow) {
      once->SetVisible(true);
      perHour->SetVisible(true);
    }
  };
  showColumn(SetupPages.SerialSetupRows, SOPHLB1, SOPHLB2);
  showColumn(SetupPages.AnalogSetupRows, AOPHLB1, AOPHLB2);
  showColumn(SetupPages.PumpSetupRows, POPHLB1, POPHLB2);
}

int32_t TForm1::OncePerHourEnabled() const {
  return SetupPages.OncePerHourEnabled;
}

}  // namespace forms
