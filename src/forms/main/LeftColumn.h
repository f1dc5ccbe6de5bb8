// The main window's left column: the notice panels, host status, logger port setup
// and logger status.
#pragma once

#include "toolkit/Toolkit.h"

namespace forms {

// Holds one pointer for each left-column control; every field starts null and DeclareLeftColumn
// assigns all of them, so none may be used before that call.
struct LeftColumn {
  toolkit::Panel* PStore = nullptr;
  toolkit::Panel* FlashPanel = nullptr;
  toolkit::Panel* RemoteHostPanel = nullptr;
  toolkit::GroupBox* HostStatusGB = nullptr;
  toolkit::Label* LBHostDandT = nullptr;
  toolkit::Label* HostMode = nullptr;
  toolkit::Label* COMStatus = nullptr;
  toolkit::GroupBox* LoggerPortGB = nullptr;
  // Item 0 is "No Port Selected" and item n is "COM n", for n from 1 to 13.
  toolkit::ComboBox* LoggerPortCB = nullptr;
  toolkit::ComboBox* LoggerSetupCB = nullptr;
  // A panel captioned X, not a button, in the top-right corner of LoggerPortGB.
  toolkit::Panel* CloseLoggerPortSetup = nullptr;
  toolkit::GroupBox* LoggerStatusGB = nullptr;
  toolkit::Label* LBDandT = nullptr;
  toolkit::Label* LBDrift = nullptr;
  toolkit::Label* LoggerMode = nullptr;
  // Label51, Label53, Label52, Label41 and Label43 are fixed captions beside LBOperation,
  // LBTimeLeft, LBCurrentV, LBStartV and LBEndV.
  toolkit::Label* Label51 = nullptr;
  toolkit::Label* LBOperation = nullptr;
  toolkit::Label* Label53 = nullptr;
  toolkit::Label* LBTimeLeft = nullptr;
  toolkit::Label* LBRunStop = nullptr;
  toolkit::Label* LBPower = nullptr;
  toolkit::Label* LBRunNumber = nullptr;
  toolkit::Label* LBRunSize = nullptr;
  toolkit::Label* LBFree = nullptr;
  toolkit::Label* LBFreeDisk = nullptr;
  toolkit::Label* LBTotal = nullptr;
  toolkit::Label* LBTotalDisk = nullptr;
  toolkit::Label* Label52 = nullptr;
  toolkit::Label* LBCurrentV = nullptr;
  toolkit::Label* Label41 = nullptr;
  toolkit::Label* LBStartV = nullptr;
  toolkit::Label* Label43 = nullptr;
  toolkit::Label* LBEndV = nullptr;

  void DeclareLeftColumn(toolkit::Form& form);
};

}  // namespace forms
