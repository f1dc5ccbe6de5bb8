// The Upload Logger Data page.
#pragma once

#include "toolkit/Toolkit.h"

namespace forms {

struct UploadPage {
  toolkit::ListBox* LBProfiles = nullptr;
  toolkit::Button* BTClearMemory = nullptr;
  toolkit::Button* BTGetDirectory = nullptr;

  void DeclareUploadPage(toolkit::Form& form, toolkit::TabSheet* sheet);
};

}  // namespace forms
