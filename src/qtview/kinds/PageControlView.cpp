// A page control and its tab sheets: one QTabWidget, one page widget per sheet. Qt
// has no tabs on several rows; scroll arrows stand in, and reach every shown tab.
#include <QKeySequence>
#include <QShortcut>
#include <QTabWidget>
#include <utility>

#include "qtview/Kinds.h"
#include "qtview/View.h"
#include "qtview/kinds/Common.h"
#include "toolkit/Controls.h"

namespace qtview {
namespace {

// Qt holds a tab only for a sheet whose tab shows: its scroll arrows and its scrolling
// to the chosen tab reckon with the last tab, hidden or not, so a hidden tab at the end
// greys the arrows and pushes the strip aside when a tab is chosen. Qt's tabs are the
// shown sheets in page order; the sheets' widgets stay built while their tabs are out.
int QtIndexOf(View& view, QTabWidget& tabs, const toolkit::TabSheet* sheet) {
  QWidget* page = view.WidgetOf(sheet);
  return page ? tabs.indexOf(page) : -1;
}

// The toolkit's page index of Qt's tab `index`; -1 for none.
int PageIndexOf(View& view, QTabWidget& tabs, const toolkit::PageControl& pages, int index) {
  QWidget* page = tabs.widget(index);
  const auto sheets = pages.Pages();
  for (int i = 0; page && i < static_cast<int>(sheets.size()); ++i)
    if (view.WidgetOf(sheets[i]) == page) return i;
  return -1;
}

// The tabs' texts and which of them show, and the active page, from the toolkit.
void RefreshTabs(View& view, toolkit::PageControl& pages) {
  auto* tabs = qobject_cast<QTabWidget*>(view.ObjectOf(&pages));
  if (!tabs) return;
  QSignalBlocker block(tabs);
  int next = 0;  // Qt's index for the next shown sheet
  for (toolkit::TabSheet* sheet : pages.Pages()) {
    QWidget* page = view.WidgetOf(sheet);
    if (!page) continue;
    const int at = tabs->indexOf(page);
    // Qt shows a page only through its tab: a page that code made active while its tab
    // is hidden keeps a tab as long as it is the active one.
    if (!sheet->TabVisible() && sheet != pages.ActivePage()) {
      if (at >= 0) tabs->removeTab(at);
      continue;
    }
    if (at < 0) tabs->insertTab(next, page, QString());
    tabs->setTabText(next, Q(sheet->Caption()));
    ++next;
  }
  const int active = pages.ActivePage() ? QtIndexOf(view, *tabs, pages.ActivePage()) : -1;
  if (active >= 0 && tabs->currentIndex() != active) tabs->setCurrentIndex(active);
}

QObject* CreatePages(View& view, toolkit::Control& control) {
  QWidget* parent = view.ContainerFor(control.Parent());
  if (!parent) return nullptr;
  auto* tabs = new QTabWidget(parent);
  tabs->setUsesScrollButtons(true);
  tabs->setElideMode(Qt::ElideNone);
  auto* pages = static_cast<toolkit::PageControl*>(&control);
  // currentChanged, not tabBarClicked: Qt switches first (by mouse or keyboard) and
  // the refresh after UserChoosePage puts Qt back on the page the toolkit chose.
  QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [&view, pages, tabs](int index) {
    const int page = PageIndexOf(view, *tabs, *pages, index);
    view.Person(pages, tabs, [pages, page] { pages->UserChoosePage(page); });
  });
  // Ctrl+Tab and Ctrl+Shift+Tab step through the pages while the keyboard is anywhere in
  // the page control, a combo box included (which would take the Tab for its search).
  auto step = [tabs](int by) {
    const int count = tabs->count();
    for (int k = 1; k <= count; ++k) {
      const int index = ((tabs->currentIndex() + by * k) % count + count) % count;
      if (tabs->isTabEnabled(index)) return tabs->setCurrentIndex(index);
    }
  };
  const std::pair<QKeySequence, int> keys[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1}};
  for (const auto& [sequence, by] : keys) {
    auto* shortcut = new QShortcut(sequence, tabs);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, tabs, [step, by = by] { step(by); });
  }
  return tabs;
}

void RefreshPages(View& view, toolkit::Control& control, QObject& object) {
  auto& widget = static_cast<QWidget&>(object);
  ApplyFont(widget, control);
  RefreshTabs(view, static_cast<toolkit::PageControl&>(control));
  Place(widget, control);
}

QObject* CreateSheet(View& view, toolkit::Control& control) {
  auto* owner = dynamic_cast<toolkit::PageControl*>(control.Parent());
  auto* tabs = owner ? qobject_cast<QTabWidget*>(view.Ensure(*owner)) : nullptr;
  if (!tabs) return nullptr;
  // The sheets before this one come first, so that its tab goes in after theirs.
  const auto pages = owner->Pages();
  int index = 0;
  for (size_t i = 0; i < pages.size() && pages[i] != &control; ++i) {
    view.Ensure(*pages[i]);
    if (QtIndexOf(view, *tabs, pages[i]) >= 0) ++index;
  }
  auto* widget = new QWidget;
  QSignalBlocker block(tabs);
  tabs->insertTab(index, widget, QString());
  return widget;
}

void RefreshSheet(View& view, toolkit::Control& control, QObject& object) {
  static_cast<QWidget&>(object).setEnabled(control.Enabled());
  if (auto* pages = dynamic_cast<toolkit::PageControl*>(control.Parent()))
    RefreshTabs(view, *pages);
}

}  // namespace

const KindView kPageControlView{CreatePages, RefreshPages};
const KindView kTabSheetView{CreateSheet, RefreshSheet};

}  // namespace qtview
