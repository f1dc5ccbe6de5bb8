/*
 * Declares nothing on the plot setup page; the form and sheet are left untouched.
 */
#include "forms/main/PlotSetupPage.h"

namespace forms {

using namespace toolkit;

void PlotSetupPage::DeclarePlotSetupPage(Form&, TabSheet*) {}

}  // namespace forms
