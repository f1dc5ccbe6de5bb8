// The main window's page control and its ten sheets, in page order. Each page's
// controls are declared in a file of its own (PortSetupPage.h, ...) onto its sheet.
#pragma once

#include <array>
#include <cstddef>

#include "toolkit/Toolkit.h"

namespace forms {

struct PageTabs {
  // How many pages the window has; every mode's row of page flags has this many.
  static constexpr std::size_t kPageCount = 10;

  toolkit::PageControl* Tabs = nullptr;
  toolkit::TabSheet* TSPortSetup = nullptr;
  toolkit::TabSheet* TSLoggerControl = nullptr;
  toolkit::TabSheet* TSDataStatus = nullptr;
  toolkit::TabSheet* TSUpload = nullptr;
  toolkit::TabSheet* TSRealTime = nullptr;
  toolkit::TabSheet* TSRecord = nullptr;
  toolkit::TabSheet* TSPCLogger = nullptr;
  toolkit::TabSheet* TSHardware = nullptr;
  toolkit::TabSheet* TSAnalog = nullptr;
  toolkit::TabSheet* TSPlotSetup = nullptr;

  void DeclarePageTabs(toolkit::Form& form);
  // The sheets in page order, the order of the mode table's page flags.
  std::array<toolkit::TabSheet*, kPageCount> Sheets() const;
};

}  // namespace forms
