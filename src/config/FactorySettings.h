// What the factory pages remember: the hardware configuration last received or
// loaded, whether each page shows what the logger last sent, the calibration rows,
// and the count of rejected factory passwords.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/HardwareRecord.h"
#include "toolkit/Toolkit.h"

namespace config {

// One channel of the Analog Calibration page: 0 the battery, 1..7 analog inputs.
struct CalibrationRow {
  toolkit::MaskEdit* offset = nullptr;
  toolkit::MaskEdit* scale = nullptr;
};

struct FactorySettingsState {
  // The stored configuration; the meter type lives with the status display.
  int16_t HardwareSerialNumber = 0;  // never negative
  int16_t StatusLedSetting = 0;
  int16_t RunStopSwitchSetting = 0;
  std::array<int16_t, hardware::kRelayCount> RelayTable{};
  // 1 while a page shows what the logger last sent.
  int16_t HardwareCurrent = 0;
  int16_t CalibrationCurrent = 0;
  // Rejected entries in this run; never reset while the program runs.
  uint32_t PasswordRejections = 0;
  // Filled once by InitAnalogCalControls, walked from channel 0 to 7.
  std::array<CalibrationRow, 8> CalibrationRows{};
};
extern FactorySettingsState FactorySettings;

void ResetFactorySettings();

// 1 when the entry passes the factory password; else counts the rejection, shows its
// warning and returns 0. With no usable hash provisioned every entry is rejected.
int16_t CheckPassword(const std::string& entry);

// An edit's text as a decimal number (leading blanks skipped; no digit at all reads
// 0), held to minimum..32700.
int16_t ReadCalEdit(int16_t minimum, const toolkit::MaskEdit& edit);
// "%5d" of the value as the edit's text.
void WriteCalEdit(int16_t value, toolkit::MaskEdit& edit);
// ReadCalEdit for a record that is sent or saved: an entry that does not read as the value
// it gives (out of range, blanks between digits: "1 790" gives 1) is rewritten as that
// value, so the page never shows one number and sends another.
int16_t TakeCalEdit(int16_t minimum, toolkit::MaskEdit& edit);

// The menu item and "Done" of a factory page: a shown page gives way to the next
// visible page after the active one and hides; a hidden one is shown and made active.
void ToggleFactoryPage(toolkit::PageControl& tabs, toolkit::TabSheet& page, toolkit::MenuItem& item,
                       const std::string& showCaption, const std::string& hideCaption);

// The password edits show their design text in clear until a person first types:
// the first keystroke starts from an empty, masked box.
inline constexpr char kPasswordDesignText[] = "Enter Password";
void PasswordKeyDown(toolkit::Edit& edit, int key);
// A character with no key code reached the box first: the design text goes.
void PasswordTyped(toolkit::Edit& edit);

}  // namespace config
