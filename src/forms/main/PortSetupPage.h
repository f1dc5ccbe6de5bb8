// The Port Setup page: each logger port's type and line setting, the analog and pump
// channels, their once-per-hour boxes and the logger's host-port format.
#pragma once

#include <array>

#include "toolkit/Toolkit.h"

namespace forms {

struct PortSetupPage {
  // Logger ports 1..8, indexed by port: LBS1.., ComboMeter1.., CBPort1Setup.., SOPH1..
  std::array<toolkit::Label*, 9> LBS{};
  std::array<toolkit::ComboBox*, 9> ComboMeter{};
  std::array<toolkit::ComboBox*, 9> CBPortSetup{};
  std::array<toolkit::CheckBox*, 9> SOPH{};
  toolkit::Label* SOPHLB1 = nullptr;
  toolkit::Label* SOPHLB2 = nullptr;

  // Analog channels 1..7: LBAnalog1.., CBAnalog1.., AOPH1..
  toolkit::Label* LBAnalogSetup = nullptr;
  std::array<toolkit::Label*, 8> LBAnalogPort{};
  std::array<toolkit::ComboBox*, 8> CBAnalog{};
  std::array<toolkit::CheckBox*, 8> AOPH{};
  toolkit::Label* AOPHLB1 = nullptr;
  toolkit::Label* AOPHLB2 = nullptr;

  // Pumps 1..4: LBPump1.., CBPump1.., POPH1..
  toolkit::Label* LBPump = nullptr;
  std::array<toolkit::Label*, 5> LBPumpPort{};
  std::array<toolkit::ComboBox*, 5> CBPump{};
  std::array<toolkit::CheckBox*, 5> POPH{};
  toolkit::Label* POPHLB1 = nullptr;
  toolkit::Label* POPHLB2 = nullptr;

  toolkit::Label* HostType = nullptr;
  toolkit::ComboBox* CBHostPortSetup = nullptr;

  toolkit::GroupBox* FlashSetupGB1 = nullptr;
  toolkit::Button* BTGetSetup1 = nullptr;
  toolkit::Button* BTSendSetup1 = nullptr;

  void DeclarePortSetupPage(toolkit::Form& form, toolkit::TabSheet* sheet);
};

}  // namespace forms
