#include "forms/main/RecordingPage.h"

namespace forms {

using namespace toolkit;

void RecordingPage::DeclareRecordingPage(Form&, TabSheet*) {}

}  // namespace forms
