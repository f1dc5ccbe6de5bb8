// The Analog Calibration page: an offset and a scale for the battery channel and each
// analog input, with the factory password that guards sending them.
#pragma once

#include <array>

#include "toolkit/Toolkit.h"

namespace forms {

struct AnalogPage {
  toolkit::Panel* AnalogPanel = nullptr;
  toolkit::Button* BTGetAnalog = nullptr;
  toolkit::Button* BTSendAnalogCalibration = nullptr;
  toolkit::Edit* ALGPassword = nullptr;
  toolkit::Button* BTLoadAnalogFile = nullptr;
  toolkit::Button* BTSaveAnalogFile = nullptr;

  toolkit::GroupBox* AnalogCalGB = nullptr;
  // Channels 0..7: 0 the battery, 1..7 analog inputs 1..7 (logger ports 9..15).
  std::array<toolkit::Label*, 8> LBCalChannel{};
  std::array<toolkit::MaskEdit*, 8> MEOffset{};
  std::array<toolkit::MaskEdit*, 8> MEScale{};
  // The headings over each block's two columns: "Counts" over "@ 0 Volts" and
  // "Counts" over "per Volt"; [0] the left block, [1] the right.
  std::array<toolkit::Label*, 2> LBOffsetCounts{}, LBOffsetVolts{};
  std::array<toolkit::Label*, 2> LBScaleCounts{}, LBScaleVolts{};

  toolkit::Button* BTDoneWithAnalog = nullptr;

  void DeclareAnalogPage(toolkit::Form& form, toolkit::TabSheet* sheet);
};

}  // namespace forms
