// The Logger Control page: the sampling schedule, the logger's mode and formats, its
// cut-off voltage and analog rate, and the operational buttons.
#pragma once

#include "toolkit/Toolkit.h"

namespace forms {

struct LoggerControlPage {
  // The six durations: a caption, a count (edit and up-down) and a unit combo each.
  toolkit::Label* LBDelay = nullptr;
  toolkit::Edit* DelayEdit = nullptr;
  toolkit::UpDown* DelayUD = nullptr;
  toolkit::ComboBox* DelayCombo = nullptr;
  toolkit::Label* LBPreFlush = nullptr;
  toolkit::Edit* PreFlushEdit = nullptr;
  toolkit::UpDown* PreFlushUD = nullptr;
  toolkit::ComboBox* PreFlushCombo = nullptr;
  toolkit::Label* LBWarmup = nullptr;
  toolkit::Edit* WarmupEdit = nullptr;
  toolkit::UpDown* WarmupUD = nullptr;
  toolkit::ComboBox* WarmupCombo = nullptr;
  toolkit::Label* LBFlush = nullptr;
  toolkit::Edit* FlushEdit = nullptr;
  toolkit::UpDown* FlushUD = nullptr;
  toolkit::ComboBox* FlushCombo = nullptr;
  toolkit::Label* LBSample = nullptr;
  toolkit::Edit* SampleEdit = nullptr;
  toolkit::UpDown* SampleUD = nullptr;
  toolkit::ComboBox* SampleCombo = nullptr;
  toolkit::Label* LBSampleInterval = nullptr;
  toolkit::Edit* IntervalEdit = nullptr;
  toolkit::UpDown* IntervalUD = nullptr;
  toolkit::ComboBox* IntervalCombo = nullptr;

  // Cut-off (tenths of a volt) and analog rate (Hz): their labels show the value.
  toolkit::Label* LBLowVoltageCaption = nullptr;
  toolkit::Label* LBLowVoltage = nullptr;
  toolkit::UpDown* UDLVCutOff = nullptr;
  toolkit::Label* LBAnalogRateCaption = nullptr;
  toolkit::Label* LBAnalogRate = nullptr;
  toolkit::UpDown* UDAnalogRate = nullptr;

  toolkit::Label* ModeLB = nullptr;
  toolkit::ComboBox* ModeCB = nullptr;
  toolkit::Label* FileLB = nullptr;
  toolkit::ComboBox* FileCB = nullptr;
  toolkit::Label* OutputLB = nullptr;
  toolkit::ComboBox* OutputCB = nullptr;
  toolkit::CheckBox* CBAutoStart = nullptr;
  toolkit::Label* TimeSourceLB = nullptr;
  toolkit::ComboBox* TimeSourceCB = nullptr;

  toolkit::GroupBox* GroupBox7 = nullptr;
  toolkit::Button* BTSleep = nullptr;
  toolkit::Button* BTBegin = nullptr;
  toolkit::Button* BTStop = nullptr;
  toolkit::GroupBox* FlashSetupGB2 = nullptr;
  toolkit::Button* BTGetSetup2 = nullptr;
  toolkit::Button* BTSendSetup2 = nullptr;
  // Shown only in the polled moored mode.
  toolkit::Button* Button1 = nullptr;
  toolkit::Button* Button2 = nullptr;

  void DeclareLoggerControlPage(toolkit::Form& form, toolkit::TabSheet* sheet);
};

}  // namespace forms
