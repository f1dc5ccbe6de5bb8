#include "forms/main/PortSetupPage.h"

#include "forms/Build.h"

namespace forms {

using namespace toolkit;

void PortSetupPage::DeclarePortSetupPage(Form& form, TabSheet* sheet) {
  // Room below the button for the group's second one, as on the Logger Control page.
  FlashSetupGB1 = Make<GroupBox>(form, sheet, "FlashSetupGB1", 480, 304, 137, 105, "Flash Setup");
  BTGetSetup1 = Make<Button>(form, FlashSetupGB1, "BTGetSetup1", 8, 24, 121, 25, "Get Setup");
}

}  // namespace forms
