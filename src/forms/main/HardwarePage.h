// The Hardware Configuration page. It has no controls yet; they are declared here as it grows.
#pragma once

#include "toolkit/Toolkit.h"

namespace forms {

struct HardwarePage {
  void DeclareHardwarePage(toolkit::Form& form, toolkit::TabSheet* sheet);
};

}  // namespace forms
