// The sleep options window.
#pragma once

#include "toolkit/Toolkit.h"

namespace forms {

class TSleepForm : public toolkit::Form {
 public:
  TSleepForm();
  toolkit::Label* HostTime;
  toolkit::Label* HostDate;
  toolkit::Label* SleepTime;
  toolkit::Label* SleepDate;
};

}  // namespace forms
