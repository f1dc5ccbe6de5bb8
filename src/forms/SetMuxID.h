// The window that sets the logger's ID. Its handlers are defined with the logger
// commands (config/LoggerIdDialog.cpp) and wired in its constructor.
#pragma once

#include "toolkit/Toolkit.h"

namespace forms {

class TMuxIDForm : public toolkit::Form {
 public:
  TMuxIDForm();
  toolkit::Label* LBCurrentMuxID;
  toolkit::Label* LBNewMuxID;
  toolkit::UpDown* UDMuxID;
  toolkit::Button* BTSendMuxID;

  // config/LoggerIdDialog.cpp.
  void UDMuxIDClick(toolkit::Control* sender, toolkit::UDButton button);
  void BTSendMuxIDClick(toolkit::Control* sender);

 private:
  void WireEvents();
};

}  // namespace forms
