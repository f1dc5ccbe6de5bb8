// The window that annotates an archive file: water-sample marks and free text.
#pragma once

#include "toolkit/Toolkit.h"

namespace forms {

class TAnnotationForm : public toolkit::Form {
 public:
  TAnnotationForm();

  toolkit::Label* lbx = nullptr;
  toolkit::Label* AnnotateDANDT = nullptr;
  toolkit::Label* LBAnnotation = nullptr;
  toolkit::Edit* EDITAnnotation = nullptr;
  toolkit::Button* BTSend = nullptr;
  toolkit::Button* BTStart = nullptr;
  toolkit::Button* BTEnd = nullptr;
  toolkit::Label* LBNext = nullptr;
  toolkit::UpDown* UDNext = nullptr;
  toolkit::Button* BTReset = nullptr;
  toolkit::Button* BTClose = nullptr;

  // datafiles/Annotation.cpp: the buttons and the sample counter.
  void BTStartClick(toolkit::Control* sender);
  void BTEndClick(toolkit::Control* sender);
  void BTSendClick(toolkit::Control* sender);
  void BTResetClick(toolkit::Control* sender);
  void BTCloseClick(toolkit::Control* sender);
  void UDNextClick(toolkit::Control* sender, toolkit::UDButton button);

 private:
  void WireEvents();
};

}  // namespace forms
