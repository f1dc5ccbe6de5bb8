// The Data Status page. It has no controls yet; they are declared here as it grows.
#pragma once

#include "toolkit/Toolkit.h"

namespace forms {

struct DataStatusPage {
  void DeclareDataStatusPage(toolkit::Form& form, toolkit::TabSheet* sheet);
};

}  // namespace forms
