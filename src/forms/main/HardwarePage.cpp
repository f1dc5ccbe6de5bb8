#include "forms/main/HardwarePage.h"

namespace forms {

using namespace toolkit;

void HardwarePage::DeclareHardwarePage(Form&, TabSheet*) {}

}  // namespace forms
