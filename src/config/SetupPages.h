// The setup pages' row tables and what they remember: the Port Setup page's rows as the
// operations read, write and show them, one row per logger port, analog channel and pump.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "toolkit/Toolkit.h"

namespace config {

struct SerialSetupRow {
  toolkit::Label* label = nullptr;
  toolkit::ComboBox* type = nullptr;
  toolkit::ComboBox* line = nullptr;
  toolkit::CheckBox* box = nullptr;
  uint32_t bit = 0;  // the box's once-per-hour bit
};

// An analog channel or a pump: one state combo.
struct ChannelSetupRow {
  toolkit::Label* label = nullptr;
  toolkit::ComboBox* state = nullptr;
  toolkit::CheckBox* box = nullptr;
  uint32_t bit = 0;
};

struct SetupPagesState {
  // Row j is port, channel or pump j + 1; filled once by InitPortSetupControls.
  std::array<SerialSetupRow, 8> SerialSetupRows{};
  std::array<ChannelSetupRow, 7> AnalogSetupRows{};
  std::array<ChannelSetupRow, 4> PumpSetupRows{};
  // The last value given to SetPolledMode: 1 while a moored mode offers the boxes.
  int32_t OncePerHourEnabled = 0;
};
extern SetupPagesState SetupPages;

void ResetSetupPages();

// The analog rate label's text: "%1d Hz  %4d ms" of the rate and 1000 / rate.
std::string AnalogRateText(int16_t rate);
// Its colour: with data stored in the logger (file format above 0) red above 6 Hz,
// otherwise yellow above 10 Hz; silver below those.
toolkit::Color AnalogRateColor(int16_t rate, int fileFormatIndex);
// The cut-off label's text: "%4.1f V" of the cut-off in tenths of a volt.
std::string CutOffText(int32_t tenths);

}  // namespace config
