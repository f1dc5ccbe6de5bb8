// The Logger Control page.
#pragma once

#include "toolkit/Toolkit.h"

namespace forms {

struct LoggerControlPage {
  toolkit::GroupBox* GroupBox7 = nullptr;
  toolkit::Button* BTBegin = nullptr;
  toolkit::Button* BTStop = nullptr;
  toolkit::Button* BTSleep = nullptr;
  toolkit::GroupBox* FlashSetupGB2 = nullptr;
  toolkit::Button* BTGetSetup2 = nullptr;
  toolkit::Label* TimeSourceLB = nullptr;
  toolkit::ComboBox* TimeSourceCB = nullptr;

  void DeclareLoggerControlPage(toolkit::Form& form, toolkit::TabSheet* sheet);
};

}  // namespace forms
