// The statistics window: nine lines that their owner writes. Its close box only hides it.
#pragma once

#include <array>

#include "toolkit/Toolkit.h"

namespace forms {

class TStatsForm : public toolkit::Form {
 public:
  TStatsForm();
  static constexpr int kLines = 9;
  std::array<toolkit::Label*, kLines + 1> SFLB{};  // SFLB[1]..SFLB[9]
};

}  // namespace forms
