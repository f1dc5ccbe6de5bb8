// The sleep options window. Its handlers are defined with the logger commands
// (config/SleepDialog.cpp) and wired in its constructor.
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
  toolkit::GroupBox* MooredSleepGB;
  toolkit::Edit* METime;
  toolkit::Edit* MEDate;
  toolkit::Label* warninglabel;
  toolkit::Button* SleepButton;
  toolkit::Button* CancelButton;

  // config/SleepDialog.cpp.
  void SleepButtonClick(toolkit::Control* sender);
  void CancelButtonClick(toolkit::Control* sender);

 private:
  void WireEvents();
};

}  // namespace forms
