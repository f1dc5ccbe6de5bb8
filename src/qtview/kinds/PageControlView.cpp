// A page control and its tab sheets: one QTabWidget, one page widget per sheet. Qt
// has no tabs on several rows; scroll arrows stand in.
#include <QTabWidget>

#include "qtview/Kinds.h"
#include "qtview/View.h"
#include "qtview/kinds/Common.h"
#include "toolkit/Controls.h"

namespace qtview {
namespace {

// The tabs' texts and visibility, and the active page, from the toolkit.
void RefreshTabs(View& view, toolkit::PageControl& pages) {
  auto* tabs = qobject_cast<QTabWidget*>(view.ObjectOf(&pages));
  if (!tabs) return;
  QSignalBlocker block(tabs);
  const auto sheets = pages.Pages();
  for (int i = 0; i < static_cast<int>(sheets.size()); ++i) {
    QWidget* page = view.WidgetOf(sheets[i]);
    const int index = page ? tabs->indexOf(page) : -1;
    if (index < 0) continue;
    tabs->setTabText(index, Q(sheets[i]->Caption()));
    tabs->setTabVisible(index, sheets[i]->TabVisible());
  }
  const int active = pages.ActivePageIndex();
  if (active >= 0 && active < tabs->count() && tabs->currentIndex() != active)
    tabs->setCurrentIndex(active);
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
    view.Person(pages, tabs, [pages, index] { pages->UserChoosePage(index); });
  });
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
  // Qt's tab index is the toolkit's page index: the pages before this one come first.
  const auto pages = owner->Pages();
  int index = 0;
  while (index < static_cast<int>(pages.size()) && pages[index] != &control)
    view.Ensure(*pages[index++]);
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
