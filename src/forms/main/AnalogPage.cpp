#include "forms/main/AnalogPage.h"

namespace forms {

using namespace toolkit;

void AnalogPage::DeclareAnalogPage(Form&, TabSheet*) {}

}  // namespace forms
