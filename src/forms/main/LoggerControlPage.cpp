/*
 * Lays out the Logger Control page on the given sheet: six duration rows on the left, the cut-off
 * voltage and analog rate below them, the mode and format combos on the right, and the button
 * boxes along the bottom. A helper builds each duration row and writes straight into the page's
 * own pointer fields through references, so DeclareLoggerControlPage only lists each row's fields,
 * names, caption, top and range. The combos' item lists come from config functions, and the time
 * source pair is made but left hidden.
 */
#include "forms/main/LoggerControlPage.h"

#include "config/SetupCodes.h"
#include "forms/Build.h"

namespace forms {

using namespace toolkit;

namespace {

// Binds references to the page's pointer fields so that MakeDuration's assignments land in them;
// each is built as a temporary for a single call.
struct DurationRow {
  Label*& caption;
  Edit*& edit;
  UpDown*& upDown;
  ComboBox*& unit;
};

// One duration row at `top`: caption, count edit with its up-down (step 5, at 5), unit.
void MakeDuration(Form& form, TabSheet* sheet, const DurationRow& row, const std::string& stem,
                  const std::string& captionName, const std::string& caption, int top, int32_t min,
                  int32_t max, const std::string& unitDesignText) {
  // The caption sits 4 pixels below the row's top, which centres its 13-pixel height on the
  // 21-pixel edit and combo ((21-13)/2 = 4).
  row.caption = Make<Label>(form, sheet, captionName, 16, top + 4, 110, 13, caption);
  row.edit = Make<Edit>(form, sheet, stem + "Edit", 130, top, 49, 21);
  // The edit spans 130 to 179 and the up-down starts at 179, so the two touch; the unit combo
  // follows at 200.
  row.upDown = Make<UpDown>(form, sheet, stem + "UD", 179, top, 15, 21);
  row.upDown->SetMin(min);
  row.upDown->SetMax(max);
  row.upDown->SetIncrement(5);
  row.upDown->SetPosition(5);
  // The edit is made before this call, so the associate already exists when it is set.
  row.upDown->SetAssociate(row.edit);
  row.unit = Make<ComboBox>(form, sheet, stem + "Combo", 200, top, 81, 21);
  row.unit->SetItems(config::DurationUnitItems());
  // The callers pass Minutes for the delay and interval rows and Seconds for the other four.
  row.unit->SetDesignText(unitDesignText);
}

// A step-1 up-down at left 179 that starts at its minimum and has no associate; a separate label
// beside it shows the value.
UpDown* MakeValueUpDown(Form& form, TabSheet* sheet, const std::string& name, int top, int32_t min,
                        int32_t max) {
  auto* ud = Make<UpDown>(form, sheet, name, 179, top, 15, 21);
  ud->SetMin(min);
  ud->SetMax(max);
  ud->SetIncrement(1);
  ud->SetPosition(min);
  return ud;
}

}  // namespace

void LoggerControlPage::DeclareLoggerControlPage(Form& form, TabSheet* sheet) {
  // Rows are 28 pixels apart, tops 16 to 156; Sample and Interval have a minimum of 1 rather than
  // 0, while every row's up-down starts at 5.
  MakeDuration(form, sheet, {LBDelay, DelayEdit, DelayUD, DelayCombo}, "Delay", "LBDelay",
               "Delay Before Start", 16, 0, 100, "Minutes");
  MakeDuration(form, sheet, {LBPreFlush, PreFlushEdit, PreFlushUD, PreFlushCombo}, "PreFlush",
               "LBPreFlush", "Pre-Warm Up Flush", 44, 0, 300, "Seconds");
  MakeDuration(form, sheet, {LBWarmup, WarmupEdit, WarmupUD, WarmupCombo}, "Warmup", "LBWarmup",
               "Meter Warm Up", 72, 0, 10000, "Seconds");
  MakeDuration(form, sheet, {LBFlush, FlushEdit, FlushUD, FlushCombo}, "Flush", "LBFlush",
               "Meter Flush", 100, 0, 300, "Seconds");
  MakeDuration(form, sheet, {LBSample, SampleEdit, SampleUD, SampleCombo}, "Sample", "LBSample",
               "Sample", 128, 1, 10000, "Seconds");
  MakeDuration(form, sheet, {LBSampleInterval, IntervalEdit, IntervalUD, IntervalCombo}, "Interval",
               "LBSampleInterval", "Sample Interval", 156, 1, 10000, "Minutes");

  LBLowVoltageCaption =
      Make<Label>(form, sheet, "LBLowVoltageCaption", 16, 192, 110, 13, "Low Voltage Cut Off");
  LBLowVoltage = MakeRightLabel(form, sheet, "LBLowVoltage", 130, 192, 45, "10.0 V");
  // Top 188 is the label's top less 4, as in the duration rows; the value label ends at 130+45 =
  // 175, just left of the up-down at 179, and 65 to 140 tenths is 6.5 V to 14.0 V.
  UDLVCutOff = MakeValueUpDown(form, sheet, "UDLVCutOff", 188, 65, 140);
  LBAnalogRateCaption =
      Make<Label>(form, sheet, "LBAnalogRateCaption", 16, 220, 70, 13, "Sample Rate");
  LBAnalogRate = MakeRightLabel(form, sheet, "LBAnalogRate", 90, 220, 85, "1 Hz  1000 ms");
  LBAnalogRate->SetColor(Color::clSilver);
  // Runs from 1 to 20 Hz and starts at 1, which matches the "1 Hz" design text of LBAnalogRate.
  UDAnalogRate = MakeValueUpDown(form, sheet, "UDAnalogRate", 216, 1, 20);

  // The three combos that fix the logger's mode and formats; the display mode selects them.
  ModeLB = Make<Label>(form, sheet, "ModeLB", 320, 16, 120, 13, "Logger Mode");
  ModeCB = Make<ComboBox>(form, sheet, "ModeCB", 320, 32, 185, 21);
  ModeCB->SetItems(config::LoggerModeItems());
  FileLB = Make<Label>(form, sheet, "FileLB", 320, 60, 120, 13, "Logged File Format");
  FileCB = Make<ComboBox>(form, sheet, "FileCB", 320, 76, 185, 21);
  FileCB->SetItems(config::LoggedFileItems());
  OutputLB = Make<Label>(form, sheet, "OutputLB", 320, 104, 120, 13, "Logger Output Format");
  OutputCB = Make<ComboBox>(form, sheet, "OutputCB", 320, 120, 185, 21);
  OutputCB->SetItems(config::LoggerOutputItems());
  CBAutoStart =
      Make<CheckBox>(form, sheet, "CBAutoStart", 320, 156, 185, 17, "Start Sample When Powered");

  // The operational and flash boxes share top 264 with Button1; Button2 sits 40 pixels lower, at
  // 304.
  GroupBox7 = Make<GroupBox>(form, sheet, "GroupBox7", 160, 264, 273, 73, "Operational Controls");
  BTSleep = Make<Button>(form, GroupBox7, "BTSleep", 8, 16, 121, 25, "Sleep");
  BTBegin = Make<Button>(form, GroupBox7, "BTBegin", 136, 16, 121, 25, "Begin Sample");
  BTStop = Make<Button>(form, GroupBox7, "BTStop", 136, 44, 121, 25, "Stop");
  FlashSetupGB2 = Make<GroupBox>(form, sheet, "FlashSetupGB2", 448, 264, 137, 73, "Flash Setup");
  BTGetSetup2 = Make<Button>(form, FlashSetupGB2, "BTGetSetup2", 8, 16, 121, 25, "Get Setup");
  BTSendSetup2 = Make<Button>(form, FlashSetupGB2, "BTSendSetup2", 8, 44, 121, 25, "Send Setup");
  Button1 = Make<Button>(form, sheet, "Button1", 16, 264, 121, 25, "Polled-Wake");
  Button2 = Make<Button>(form, sheet, "Button2", 16, 304, 121, 25, "Polled-Sleep");

  // The time source caption and combo sit below the buttons and start hidden.
  TimeSourceLB = Make<Label>(form, sheet, "TimeSourceLB", 16, 352, 70, 13, "Time Source");
  TimeSourceLB->SetVisible(false);
  TimeSourceCB = Make<ComboBox>(form, sheet, "TimeSourceCB", 16, 368, 185, 21);
  TimeSourceCB->SetItems(config::TimeSourceItems());
  TimeSourceCB->SetVisible(false);
}

}  // namespace forms
