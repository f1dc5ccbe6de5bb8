#include "forms/main/UploadPage.h"

#include "forms/Build.h"

namespace forms {

using namespace toolkit;

void UploadPage::DeclareUploadPage(Form& form, TabSheet* sheet) {
  LBProfiles = Make<ListBox>(form, sheet, "LBProfiles", 8, 40, 400, 340);
  LBProfiles->SetMultiSelect(true);
  BTGetDirectory =
      Make<Button>(form, sheet, "BTGetDirectory", 424, 40, 185, 25, "Get Logger Directory");
  BTClearMemory =
      Make<Button>(form, sheet, "BTClearMemory", 424, 80, 185, 25, "Clear Logger Memory");
}

}  // namespace forms
