// The Real Time Data page.
#pragma once

#include <array>

#include "toolkit/Toolkit.h"

namespace forms {

struct RealTimePage {
  // What the raw display shows: its source, and for parsed data the channel and unit.
  toolkit::ComboBox* RawSourceCB = nullptr;
  toolkit::ComboBox* RawPortCB = nullptr;
  toolkit::UpDown* RawMuxIDUD = nullptr;
  toolkit::Label* RawMuxIDLB = nullptr;
  toolkit::Button* BTDisplayRaw = nullptr;
  toolkit::Memo* Memo1 = nullptr;
  // The terminal line to the logger.
  toolkit::Edit* EditSendText = nullptr;
  toolkit::Button* BTSendText = nullptr;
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
