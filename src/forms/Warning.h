// The warning dialog: shown modeless, never through the shared warning box.
#pragma once

#include "toolkit/Toolkit.h"

namespace forms {

class TForm2 : public toolkit::Form {
 public:
  TForm2();
  toolkit::Label* Label1;
  toolkit::Button* Button1;
  void Button1Click(toolkit::Control* sender);
};

}  // namespace forms
