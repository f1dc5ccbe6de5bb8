// The Analog Calibration page. It has no controls yet; they are declared here as it grows.
#pragma once

#include "toolkit/Toolkit.h"

namespace forms {

struct AnalogPage {
  void DeclareAnalogPage(toolkit::Form& form, toolkit::TabSheet* sheet);
};

}  // namespace forms
