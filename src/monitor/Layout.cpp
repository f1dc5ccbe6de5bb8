#include "monitor/Layout.h"

#include <algorithm>

#include "forms/Forms.h"
#include "monitor/RawDisplay.h"
#include "monitor/StatsWindow.h"

namespace monitor {

LayoutState Layout;

namespace {
void Stack(toolkit::Control& c, int margin, int32_t& y) {
  c.SetBounds(margin, y, c.Width(), c.Height());
  if (c.Visible()) y = c.Top() + c.Height() + margin / 2;
}
}  // namespace

void StackPanel(toolkit::Control& panel, int margin, int32_t& y) {
  Stack(panel, margin, y);
}
void StackGroupBox(toolkit::Control& groupBox, int margin, int32_t& y) {
  Stack(groupBox, margin, y);
}

void ResetLayout() {
  Layout = {};
}

}  // namespace monitor

namespace forms {

using monitor::StackGroupBox;
using monitor::StackPanel;

namespace {
// The margins around the page control.
constexpr int kTabsTop = 8, kTabsGap = 8;
}  // namespace

int TForm1::PagesLeft() const {
  return HostStatusGB->Left() + HostStatusGB->Width() + kTabsGap;
}

// The bound is the client area's, which the view makes exactly this size whether or not
// the desktop draws a frame around it; the outer size adds the toolkit's frame metrics,
// as every outer size does.
int TForm1::SmallestWindowWidth() const {
  const int pages = PagesLeft() + monitor::Layout.TabsMinWidth + kTabsGap;
  return std::max(pages, monitor::Layout.DesignClientWidth) + (Width() - ClientWidth());
}

int TForm1::SmallestWindowHeight() const {
  const int pages = kTabsTop + monitor::Layout.TabsMinHeight + kTabsGap;
  return std::max(pages, monitor::Layout.DesignClientHeight) + (Height() - ClientHeight());
}

void TForm1::FormResize(Control*) {
  const int margin = 8;
  int32_t y = 8;
  for (toolkit::Panel* p : {PStore, FlashPanel, RemoteHostPanel}) {
    p->SetHeight(35);
    StackPanel(*p, margin, y);
  }
  StackGroupBox(*HostStatusGB, margin, y);
  StackGroupBox(*LoggerPortGB, margin, y);
  StackGroupBox(*LoggerStatusGB, margin, y);

  const int oldWidth = Tabs->Width(), oldHeight = Tabs->Height();
  int left = PagesLeft();
  int top = kTabsTop;
  int width = ClientWidth() - left - kTabsGap;
  int height = ClientHeight() - top - kTabsGap;
  // The window does not grow with the pages: they may reach past the client area.
  if (width < monitor::Layout.TabsMinWidth) width = monitor::Layout.TabsMinWidth;
  if (height < monitor::Layout.TabsMinHeight) height = monitor::Layout.TabsMinHeight;
  Tabs->SetBounds(left, top, width, height);
  if (Tabs->Width() != oldWidth || Tabs->Height() != oldHeight) TabsChange(Tabs);
}

void TForm1::TabsChange(Control*) {
  if (Tabs->ActivePage() == TSUpload) LBProfiles->Clear();
  BTDisplayRaw->SetCaption("Display Data");
  monitor::RawDisplay.RawDisplayOn = 0;
}

void TForm1::HostPortStatsClick(Control*) {
  monitor::CloseStatsWindow();
  monitor::OpenStatsWindow(monitor::kLoggerPortStats, 9, "Logger Port Statistics");
}

void TForm1::ToggleDebugClick(Control*) {
  if (monitor::StatsWindow.DebugLogOn) {
    monitor::StatsWindow.DebugLogOn = 0;
    ToggleDebug->SetChecked(false);
  } else {
    monitor::StatsWindow.DebugLogOn = 1;
    ToggleDebug->SetChecked(true);
  }
}

void TForm1::MenuAnnotateFileClick(Control*) {
  if (AnnotationForm) AnnotationForm->Show();
}

}  // namespace forms
