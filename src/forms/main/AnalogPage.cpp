#include "forms/main/AnalogPage.h"

#include "forms/Build.h"

namespace forms {

using namespace toolkit;

void AnalogPage::DeclareAnalogPage(Form& form, TabSheet* sheet) {
  BTGetAnalog = Make<Button>(form, sheet, "BTGetAnalog", 16, 40, 185, 25, "Get Analog Calibration");
}

}  // namespace forms
