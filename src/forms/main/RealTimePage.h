// The Real Time Data page.
#pragma once

#include <array>

#include "toolkit/Toolkit.h"

namespace forms {

struct RealTimePage {
  toolkit::Button* BTDisplayRaw = nullptr;
  // Shown only in the polled moored mode.
  toolkit::Button* Button3 = nullptr;
  toolkit::Button* Button4 = nullptr;

  // The per-sender-unit counters, under the display.
  toolkit::Label* LBUnitHeader = nullptr;
  std::array<toolkit::Label*, 5> LBUnit{};  // LBUnit1..LBUnit4
  toolkit::Label* LBTimeUnit = nullptr;
  toolkit::Button* BTResetCounters = nullptr;

  void DeclareRealTimePage(toolkit::Form& form, toolkit::TabSheet* sheet);
};

}  // namespace forms
