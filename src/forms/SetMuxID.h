// The window that sets the logger's ID.
#pragma once

#include "toolkit/Toolkit.h"

namespace forms {

class TMuxIDForm : public toolkit::Form {
 public:
  TMuxIDForm();
  toolkit::Label* LBCurrentMuxID;
};

}  // namespace forms
