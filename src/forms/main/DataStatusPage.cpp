#include "forms/main/DataStatusPage.h"

namespace forms {

using namespace toolkit;

void DataStatusPage::DeclareDataStatusPage(Form&, TabSheet*) {}

}  // namespace forms
