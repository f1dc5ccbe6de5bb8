#include "forms/main/RealTimePage.h"

#include "forms/Build.h"

namespace forms {

using namespace toolkit;

void RealTimePage::DeclareRealTimePage(Form& form, TabSheet* sheet) {
  BTDisplayRaw = Make<Button>(form, sheet, "BTDisplayRaw", 8, 8, 100, 25, "Display Data");
  BTDisplayRaw->SetFontBold(true);
}

}  // namespace forms
