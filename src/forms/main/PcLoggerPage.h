// The PC-Logger page.
#pragma once

#include <array>

#include "toolkit/Toolkit.h"

namespace forms {

struct PcLoggerPage {
  toolkit::Panel* PLoggerPort = nullptr;
  toolkit::GroupBox* GroupBox9 = nullptr;
  toolkit::Label* LBDeckRate = nullptr;
  toolkit::Label* LBDeckInterval = nullptr;
  toolkit::CheckBox* CBRecordPCTime = nullptr;
  toolkit::UpDown* UDDeckRate = nullptr;
  toolkit::Button* BTClearDeck = nullptr;
  toolkit::Button* BTLoadDeck = nullptr;
  toolkit::Button* BTRestoreDeck = nullptr;
  toolkit::Panel* PCLoggerPanel = nullptr;
  // The underlined column headers.
  toolkit::Label* PCInHdr = nullptr;
  toolkit::Label* Label55 = nullptr;
  toolkit::Label* LBCP = nullptr;
  toolkit::Label* LBPorHdr = nullptr;
  toolkit::Label* PCOutHdr = nullptr;
  // Rows 1..8, one per PC port slot: each row's function (PortType1CB..), COM port
  // (DeckPort1CB..) and serial format (DeckSetup1CB..).
  std::array<toolkit::ComboBox*, 9> PortTypeCB{};
  std::array<toolkit::ComboBox*, 9> DeckPortCB{};
  std::array<toolkit::ComboBox*, 9> DeckSetupCB{};
  // Each row's name and, once a second, its byte count (PCPort1..PCPort8).
  std::array<toolkit::Label*, 9> PCPort{};
  // An output row's source: logger ID (LBDeckType1.., UDDeckType1..) and channel
  // (PCOutPort1.., UDOutPort1..).
  std::array<toolkit::Label*, 9> LBDeckType{};
  std::array<toolkit::UpDown*, 9> UDDeckType{};
  std::array<toolkit::Label*, 9> PCOutPort{};
  std::array<toolkit::UpDown*, 9> UDOutPort{};
  // An input row's backlog, where an output row has its source: how far the input lags
  // its records and what was lost (PCInBacklog1..); hidden while there is neither.
  std::array<toolkit::Label*, 9> PCInBacklog{};
  // An output row's bytes dropped since its port was opened, under its "Out" count
  // (PCOutDropped1..); hidden while there are none.
  std::array<toolkit::Label*, 9> PCOutDropped{};

  void DeclarePcLoggerPage(toolkit::Form& form, toolkit::TabSheet* sheet);
};

}  // namespace forms
