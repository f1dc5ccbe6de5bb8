// The PC-Logger page.
#pragma once

#include "toolkit/Toolkit.h"

namespace forms {

struct PcLoggerPage {
  toolkit::Panel* PLoggerPort = nullptr;

  void DeclarePcLoggerPage(toolkit::Form& form, toolkit::TabSheet* sheet);
};

}  // namespace forms
