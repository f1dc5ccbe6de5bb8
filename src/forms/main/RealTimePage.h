// The Real Time Data page.
#pragma once

#include "toolkit/Toolkit.h"

namespace forms {

struct RealTimePage {
  toolkit::Button* BTDisplayRaw = nullptr;

  void DeclareRealTimePage(toolkit::Form& form, toolkit::TabSheet* sheet);
};

}  // namespace forms
