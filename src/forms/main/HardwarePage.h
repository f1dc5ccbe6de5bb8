// The Hardware Configuration page: the logger's device type, serial number, switch,
// LED and the relay of each of its 19 ports, with the factory password that guards
// sending them.
#pragma once

#include <array>

#include "toolkit/Toolkit.h"

namespace forms {

struct HardwarePage {
  toolkit::Panel* HardwarePanel = nullptr;
  toolkit::Button* BTGetHardware = nullptr;
  toolkit::Button* BTSendHardwareSetup = nullptr;
  toolkit::Edit* HWPassword = nullptr;
  toolkit::Button* BTLoadHardwareFile = nullptr;
  toolkit::Button* BTSaveHardwareFile = nullptr;

  toolkit::GroupBox* RelayGB = nullptr;
  toolkit::Label* LBSerialPorts = nullptr;
  toolkit::Label* LBAnalogPorts = nullptr;
  toolkit::Label* LBPumpPower = nullptr;
  toolkit::Label* LBPumpPurge = nullptr;
  // Ports 1..8, 9..15 (analog 1..7), 16..19 (pumps 1..4), indexed by their numbers.
  std::array<toolkit::Label*, 9> LBRelaySP{};
  std::array<toolkit::ComboBox*, 9> RelaySP{};
  std::array<toolkit::Label*, 8> LBRelayAP{};
  std::array<toolkit::ComboBox*, 8> RelayAP{};
  std::array<toolkit::Label*, 5> LBRelayPP{};
  std::array<toolkit::ComboBox*, 5> RelayPP{};

  toolkit::Label* LBSerialNumber = nullptr;
  toolkit::Edit* SNEdit = nullptr;
  toolkit::UpDown* UDSerialNumber = nullptr;
  toolkit::Label* LBDeviceType = nullptr;
  toolkit::ComboBox* DeviceTypeCB = nullptr;
  toolkit::Label* LBRunStopSwitch = nullptr;
  toolkit::ComboBox* RunStopCB = nullptr;
  toolkit::Label* LBStatusLED = nullptr;
  toolkit::ComboBox* StatusLEDCB = nullptr;

  toolkit::Button* BTDoneWithHardware = nullptr;
  toolkit::Button* BTHX3Defaults = nullptr;

  // The 19 relay combos in port order, 1..19.
  std::array<toolkit::ComboBox*, 19> RelayCombos() const;

  void DeclareHardwarePage(toolkit::Form& form, toolkit::TabSheet* sheet);
};

}  // namespace forms
