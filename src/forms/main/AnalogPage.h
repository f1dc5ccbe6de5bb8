// The Analog Calibration page.
#pragma once

#include "toolkit/Toolkit.h"

namespace forms {

struct AnalogPage {
  toolkit::Button* BTGetAnalog = nullptr;

  void DeclareAnalogPage(toolkit::Form& form, toolkit::TabSheet* sheet);
};

}  // namespace forms
