// The window that tests one logger port.
#pragma once

#include "toolkit/Toolkit.h"

namespace forms {

class TTestPortForm : public toolkit::Form {
 public:
  TTestPortForm();
};

}  // namespace forms
