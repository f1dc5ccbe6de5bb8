// The window that tests one logger port. Its handlers are defined with the test's
// command (config/TestPortDialog.cpp) and wired in its constructor.
#pragma once

#include "toolkit/Toolkit.h"

namespace forms {

class TTestPortForm : public toolkit::Form {
 public:
  TTestPortForm();
  toolkit::Label* Label1;
  toolkit::ComboBox* CBTestPort;
  toolkit::Label* Label2;
  toolkit::ComboBox* CBTestPortSetup;
  toolkit::Label* Label3;
  // This window's own: what the logger's host port runs at during the test only.
  toolkit::ComboBox* CBHostPortSetup;
  toolkit::Button* BTTestPort;
  toolkit::Button* BTStopTest;

  // config/TestPortDialog.cpp.
  void FormCreate(toolkit::Control* sender);
  void BTTestPortClick(toolkit::Control* sender);
  void BTStopTestClick(toolkit::Control* sender);
  void FormClose(toolkit::Control* sender, bool& close);

 private:
  void WireEvents();
};

}  // namespace forms
