// The Port Setup page.
#pragma once

#include "toolkit/Toolkit.h"

namespace forms {

struct PortSetupPage {
  toolkit::GroupBox* FlashSetupGB1 = nullptr;
  toolkit::Button* BTGetSetup1 = nullptr;

  void DeclarePortSetupPage(toolkit::Form& form, toolkit::TabSheet* sheet);
};

}  // namespace forms
