// The Port Setup page. It has no controls yet; they are declared here as it grows.
#pragma once

#include "toolkit/Toolkit.h"

namespace forms {

struct PortSetupPage {
  void DeclarePortSetupPage(toolkit::Form& form, toolkit::TabSheet* sheet);
};

}  // namespace forms
