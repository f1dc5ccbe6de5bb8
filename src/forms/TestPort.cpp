#include "forms/TestPort.h"

namespace forms {

using namespace toolkit;

TTestPortForm::TTestPortForm() : Form("TTestPortForm") {
  SetCaption("Test One Logger  Port");
  SetPosition(Position::MainFormCenter);
  SetFormStyle(FormStyle::StayOnTop);
  SetBounds(0, 0, 260, 300);
}

}  // namespace forms
