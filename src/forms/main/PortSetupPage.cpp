#include "forms/main/PortSetupPage.h"

namespace forms {

using namespace toolkit;

void PortSetupPage::DeclarePortSetupPage(Form&, TabSheet*) {}

}  // namespace forms
