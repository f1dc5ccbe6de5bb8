// What every edit of the setup pages runs: the pages no longer hold what the logger
// last sent, and the labels that show a value follow it.
#include "config/SetupCodes.h"
#include "config/SetupPages.h"
#include "forms/Forms.h"

namespace forms {

void TForm1::CBPort1SetupChange(Control* sender) {
  SetSetupCurrent(0);
  EnforceMinAnalogRate();
  UDAnalogRateClick(sender);
}

void TForm1::UDLVCutOffClick(Control*) {
  LBLowVoltage->SetCaption(config::CutOffText(UDLVCutOff->Position()));
  SetSetupCurrent(0);
}

void TForm1::SamplingUDClicks(Control*) {
  SetSetupCurrent(0);
}

void TForm1::ModeCBChange(Control*) {
  const int mode = ModeCB->ItemIndex();
  SetPolledMode(mode == config::kModeMoored || mode == config::kModePolledMoored);
  ShowPolledButtons(mode == config::kModePolledMoored);
  SetSetupCurrent(0);
}

void TForm1::SOPH1Click(Control*) {
  SetSetupCurrent(0);
}

void TForm1::TimeSourceCBChange(Control*) {
  SetSetupCurrent(0);
}

}  // namespace forms
