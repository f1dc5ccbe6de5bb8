#include "forms/Sleep.h"

#include "forms/Build.h"

namespace forms {

using namespace toolkit;

TSleepForm::TSleepForm() : Form("TSleepForm") {
  SetCaption("Sleep Options");
  SetPosition(Position::ScreenCenter);
  SetBounds(0, 0, 400, 330);
  Make<Label>(*this, nullptr, "Label1", 16, 12, 360, 13,
              "Note:  All times are in a 24-hour format.  (00:00:00-23-59:59)");
  Make<Label>(*this, nullptr, "Label2", 16, 28, 360, 13, "Dates are MM/DD/YY");
  Make<Label>(*this, nullptr, "Label3", 16, 56, 110, 13, "Host Time and Date:");
  HostTime = Make<Label>(*this, nullptr, "HostTime", 136, 56, 60, 13, "HH:MM:SS");
  HostDate = Make<Label>(*this, nullptr, "HostDate", 208, 56, 60, 13, "MM/DD/YY");
  Make<Label>(*this, nullptr, "Label4", 16, 76, 110, 13, "Meter Time and Date:");
  SleepTime = Make<Label>(*this, nullptr, "SleepTime", 136, 76, 60, 13, "HH:MM:SS");
  SleepDate = Make<Label>(*this, nullptr, "SleepDate", 208, 76, 60, 13, "MM/DD/YY");
}

}  // namespace forms
