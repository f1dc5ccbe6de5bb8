// The Hardware Configuration page.
#pragma once

#include "toolkit/Toolkit.h"

namespace forms {

struct HardwarePage {
  toolkit::Button* BTGetHardware = nullptr;

  void DeclareHardwarePage(toolkit::Form& form, toolkit::TabSheet* sheet);
};

}  // namespace forms
