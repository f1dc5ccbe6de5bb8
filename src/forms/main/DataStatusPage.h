// The Data Status page: per logger port its type, rate and file size, the analog inputs,
// the open PC-Logger ports.
#pragma once

#include <array>

#include "toolkit/Toolkit.h"

namespace forms {

struct DataStatusPage {
  toolkit::Label* LBSerial = nullptr;
  // Logger ports 1..8: M1Label.., M1BPSLabel.., M1FSLabel..
  std::array<toolkit::Label*, 9> MLabel{};
  std::array<toolkit::Label*, 9> MBPSLabel{};
  std::array<toolkit::Label*, 9> MFSLabel{};
  // Logger ports 1..8: M1TypeLabel.., M1StatusLabel.., M1FileSizeLabel..
  std::array<toolkit::Label*, 9> MTypeLabel{};
  std::array<toolkit::Label*, 9> MStatusLabel{};
  std::array<toolkit::Label*, 9> MFileSizeLabel{};
  // Analog inputs 1..7: Analog1..Analog7, in volts.
  std::array<toolkit::Label*, 8> AnalogValue{};
  toolkit::Label* LBAnalog = nullptr;
  std::array<toolkit::Label*, 8> LBA{};  // LBA1..LBA7
  toolkit::Label* AnalogFS = nullptr;
  toolkit::Label* AnalogFileSizeLabel = nullptr;
  // The PC-Logger ports that are open, one row each.
  toolkit::Label* DSPCPorts = nullptr;
  std::array<toolkit::Label*, 9> DSPCPort{};  // DSPCPort1..DSPCPort8

  void DeclareDataStatusPage(toolkit::Form& form, toolkit::TabSheet* sheet);
};

}  // namespace forms
