// The Real Time Data page.
#pragma once

#include "toolkit/Toolkit.h"

namespace forms {

struct RealTimePage {
  toolkit::Button* BTDisplayRaw = nullptr;
  // Shown only in the polled moored mode.
  toolkit::Button* Button3 = nullptr;
  toolkit::Button* Button4 = nullptr;

  void DeclareRealTimePage(toolkit::Form& form, toolkit::TabSheet* sheet);
};

}  // namespace forms
