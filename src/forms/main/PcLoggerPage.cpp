#include "forms/main/PcLoggerPage.h"

#include "forms/Build.h"

namespace forms {

using namespace toolkit;

void PcLoggerPage::DeclarePcLoggerPage(Form& form, TabSheet* sheet) {
  PLoggerPort = Make<Panel>(form, sheet, "PLoggerPort", 8, 8, 185, 25, "Logger Port:  COMXX");
}

}  // namespace forms
