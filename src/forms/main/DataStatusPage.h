// The Data Status page: per logger port its type, rate and file size, the analog inputs.
#pragma once

#include <array>

#include "toolkit/Toolkit.h"

namespace forms {

struct DataStatusPage {
  // Logger ports 1..8: M1TypeLabel.., M1StatusLabel.., M1FileSizeLabel..
  std::array<toolkit::Label*, 9> MTypeLabel{};
  std::array<toolkit::Label*, 9> MStatusLabel{};
  std::array<toolkit::Label*, 9> MFileSizeLabel{};
  // Analog inputs 1..7: Analog1..Analog7, in volts.
  std::array<toolkit::Label*, 8> AnalogValue{};

  void DeclareDataStatusPage(toolkit::Form& form, toolkit::TabSheet* sheet);
};

}  // namespace forms
