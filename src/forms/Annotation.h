// The window that annotates an archive file.
#pragma once

#include "toolkit/Toolkit.h"

namespace forms {

class TAnnotationForm : public toolkit::Form {
 public:
  TAnnotationForm();
};

}  // namespace forms
