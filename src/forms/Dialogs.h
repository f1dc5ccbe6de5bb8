// The six small windows beside the main one.
#pragma once

#include "toolkit/Toolkit.h"

namespace forms {

// The warning dialog: shown modeless, never through the shared warning box.
class TForm2 : public toolkit::Form {
 public:
  TForm2();
  toolkit::Label* Label1;
  toolkit::Button* Button1;
  void Button1Click(toolkit::Control* sender);
};

class TSleepForm : public toolkit::Form {
 public:
  TSleepForm();
  toolkit::Label* HostTime;
  toolkit::Label* HostDate;
  toolkit::Label* SleepTime;
  toolkit::Label* SleepDate;
};

class TAnnotationForm : public toolkit::Form {
 public:
  TAnnotationForm();
};

class TTestPortForm : public toolkit::Form {
 public:
  TTestPortForm();
};

// The statistics window: nine lines that their owner writes. Its close box only hides it.
class TStatsForm : public toolkit::Form {
 public:
  TStatsForm();
  static constexpr int kLines = 9;
  toolkit::Label* SFLB[kLines + 1];  // SFLB[1]..SFLB[9]
};

class TMuxIDForm : public toolkit::Form {
 public:
  TMuxIDForm();
  toolkit::Label* LBCurrentMuxID;
};

}  // namespace forms
