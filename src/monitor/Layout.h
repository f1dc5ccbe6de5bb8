// The main window's left column is stacked from the top without gaps; the pages
// take the rest, never smaller than their design size.
#pragma once

#include <cstdint>

namespace toolkit {
class Control;
}

namespace monitor {

struct LayoutState {
  // Design size of the page control, taken at start-up.
  int32_t TabsMinWidth = 0;
  int32_t TabsMinHeight = 0;
  // Design size of the window's client area, taken at start-up with the page control's:
  // the area the left column and the pages were laid out in.
  int32_t DesignClientWidth = 0;
  int32_t DesignClientHeight = 0;
};
extern LayoutState Layout;

// One step of the stacking: the control moves to (margin, y); only a visible one
// takes room, margin / 2 apart from the next.
void StackPanel(toolkit::Control& panel, int margin, int32_t& y);
void StackGroupBox(toolkit::Control& groupBox, int margin, int32_t& y);

void ResetLayout();

}  // namespace monitor
