#include "forms/main/RealTimePage.h"

#include "forms/Build.h"

namespace forms {

using namespace toolkit;

void RealTimePage::DeclareRealTimePage(Form& form, TabSheet* sheet) {
  BTDisplayRaw = Make<Button>(form, sheet, "BTDisplayRaw", 8, 8, 100, 25, "Display Data");
  BTDisplayRaw->SetFontBold(true);
  Button3 = Make<Button>(form, sheet, "Button3", 528, 8, 97, 25, "Polled-Wake");
  Button4 = Make<Button>(form, sheet, "Button4", 528, 40, 97, 25, "Polled-Sleep");
}

}  // namespace forms
