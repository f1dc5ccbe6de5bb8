/*
 * Creates the page control and its ten tab sheets, then hands the sheets back as an array in the
 * same order.
 */
#include "forms/main/PageTabs.h"

#include "forms/Build.h"

namespace forms {

using namespace toolkit;

void PageTabs::DeclarePageTabs(Form& form) {
  Tabs = Make<PageControl>(form, nullptr, "Tabs", 168, 8, 641, 460);
  Tabs->SetHotTrack(true);
  Tabs->SetMultiLine(true);
  // Each sheet is added with Tabs as its parent and given its caption, and the returned pointer
  // fills the matching field.
  auto page = [&](const char* name, const char* caption) {
    auto* p = form.Add<TabSheet>(Tabs, name);
    p->SetCaption(caption);
    return p;
  };
  // The order of these lines is the order of the tabs.
  TSPortSetup = page("TSPortSetup", "Port Setup");
  TSLoggerControl = page("TSLoggerControl", "Logger Control");
  TSDataStatus = page("TSDataStatus", "Data Status");
  TSUpload = page("TSUpload", "Upload Logger Data");
  TSRealTime = page("TSRealTime", "Real Time Data");
  TSRecord = page("TSRecord", "Recording: OFF");
  TSPCLogger = page("TSPCLogger", "PC-Logger");
  TSHardware = page("TSHardware", "Hardware Configuration");
  TSAnalog = page("TSAnalog", "Analog Calibration");
  TSPlotSetup = page("TSPlotSetup", "Plot Setup");
  // Port Setup is the page shown first.
  Tabs->SetActivePage(TSPortSetup);
}

// This list must match both the order of the page() calls and kPageCount; a sheet added, removed
// or moved in one place but not the other shifts every later index.
std::array<TabSheet*, PageTabs::kPageCount> PageTabs::Sheets() const {
  return {TSPortSetup, TSLoggerControl, TSDataStatus, TSUpload, TSRealTime,
          TSRecord,    TSPCLogger,      TSHardware,   TSAnalog, TSPlotSetup};
}

}  // namespace forms
