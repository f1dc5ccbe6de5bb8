#include "forms/main/HardwarePage.h"

#include "forms/Build.h"

namespace forms {

using namespace toolkit;

void HardwarePage::DeclareHardwarePage(Form& form, TabSheet* sheet) {
  BTGetHardware =
      Make<Button>(form, sheet, "BTGetHardware", 16, 40, 185, 25, "Get Hardware Configuration");
}

}  // namespace forms
