// The PC-Logger page.
#pragma once

#include <array>

#include "toolkit/Toolkit.h"

namespace forms {

struct PcLoggerPage {
  toolkit::Panel* PLoggerPort = nullptr;
  // Rows 1..8: the COM port and serial format of each PC port (DeckPort1CB.., DeckSetup1CB..).
  std::array<toolkit::ComboBox*, 9> DeckPortCB{};
  std::array<toolkit::ComboBox*, 9> DeckSetupCB{};
  // Each row's name and, once a second, its byte count (PCPort1..PCPort8).
  std::array<toolkit::Label*, 9> PCPort{};

  void DeclarePcLoggerPage(toolkit::Form& form, toolkit::TabSheet* sheet);
};

}  // namespace forms
