// Reads a control into its Qt object. Every refresh runs under a QSignalBlocker, so
// Qt's signals for changes made from code never reach a handler.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>

#include "qtview/Colors.h"
#include "qtview/FormWindow.h"
#include "qtview/View.h"

namespace qtview {
namespace {

using toolkit::Kind;

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// Compares the count, then each text in order, so a list whose items are already right is not
// cleared and refilled, which would reset its current item and selection.
template <class W>
bool SameItems(const W& widget, const std::vector<std::string>& items) {
  if (widget.count() != static_cast<int>(items.size())) return false;
  for (int i = 0; i < widget.count(); ++i)
    if (widget.itemText(i) != Q(items[i])) return false;
  return true;
}

// Gives a QListWidget the count and itemText calls that SameItems uses on a QComboBox.
struct ListItems {
  const QListWidget& list;
  int count() const { return list.count(); }
  QString itemText(int i) const { return list.item(i)->text(); }
};

QStringList ToList(const std::vector<std::string>& items) {
  QStringList list;
  for (const auto& item : items) list << Q(item);
  return list;
}

// The background takes the role the widget paints itself with; the font colour goes
// to every text role. Disabled text keeps the style's grey.
void ApplyColors(QWidget& widget, const toolkit::Control& control, QPalette::ColorRole back,
                 bool fill) {
  QPalette palette = widget.palette();
  bool dirty = false;
  // Records a colour only where it differs, and setPalette runs only when one did, so a refresh
  // with unchanged colours leaves the widget's palette untouched.
  auto put = [&](QPalette::ColorGroup group, QPalette::ColorRole role, const QColor& color) {
    if (palette.color(group, role) == color) return;
    palette.setColor(group, role, color);
    dirty = true;
  };
  const QColor backColor = ToQColor(control.GetColor());
  const QColor textColor = ToQColor(control.FontColor());
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    put(group, back, backColor);
  for (auto group : {QPalette::Active, QPalette::Inactive})
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      put(group, role, textColor);
  if (dirty) widget.setPalette(palette);
  if (widget.autoFillBackground() != fill) widget.setAutoFillBackground(fill);
}

void ApplyFont(QWidget& widget, const toolkit::Control& control) {
  QFont font = widget.font();
  // Only the weight comes from the control; family and size stay those of the widget's own font,
  // and an unchanged weight skips setFont.
  if (font.bold() == control.FontBold()) return;
  font.setBold(control.FontBold());
  widget.setFont(font);
}

// Text always sits at the top; the toolkit value picks the horizontal edge, and an unlisted value
// gives left.
Qt::Alignment LabelAlignment(toolkit::Alignment a) {
  switch (a) {
    case toolkit::Alignment::Left:
      return Qt::AlignLeft | Qt::AlignTop;
    case toolkit::Alignment::Right:
      return Qt::AlignRight | Qt::AlignTop;
    case toolkit::Alignment::Center:
      return Qt::AlignHCenter | Qt::AlignTop;
  }
  return Qt::AlignLeft | Qt::AlignTop;
}

// A label is as wide as its text, at least its designed box: a right-aligned label
// keeps its right edge and grows to the left, a left-aligned one grows to the right.
QRect LabelGeometry(const toolkit::Label& label, const QLabel& widget) {
  const QSize text = widget.sizeHint();
  const int width = std::max(label.Width(), text.width());
  const int height = std::max(label.Height(), text.height());
  int left = label.Left();
  // A label at Left 100, Width 50 whose text needs 80 is 80 wide: right-aligned, left = 100 + 50 -
  // 80 = 70, so the right edge stays at 150; centred, left = 100 - (80 - 50) / 2 = 85. Text
  // narrower than the box keeps the width of 50 and a left of 100 in all three cases.
  switch (label.GetAlignment()) {
    case toolkit::Alignment::Left:
      break;
    case toolkit::Alignment::Right:
      left = label.Left() + label.Width() - width;
      break;
    case toolkit::Alignment::Center:
      left = label.Left() - (width - label.Width()) / 2;
      break;
  }
  return QRect(left, label.Top(), width, height);
}

void RefreshLabel(const toolkit::Label& label, QLabel& widget) {
  QString text = Q(label.Caption());
  // Each CRLF pair becomes a single newline in the text Qt shows.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  widget.setText(text);
  widget.setAlignment(LabelAlignment(label.GetAlignment()));
  ApplyFont(widget, label);
  // A transparent label does not fill its background, so its parent shows through.
  ApplyColors(widget, label, QPalette::Window, !label.Transparent());
  // Placed last because LabelGeometry measures sizeHint, which depends on the text and font set
  // just above.
  widget.setGeometry(LabelGeometry(label, widget));
}

void RefreshCombo(const toolkit::ComboBox& box, QComboBox& combo) {
  if (!SameItems(combo, box.Items())) {
    combo.clear();
    combo.addItems(ToList(box.Items()));
  }
  // An ItemIndex of -1 leaves the combo with no current item; the comparison skips the call when
  // nothing changed.
  if (combo.currentIndex() != box.ItemIndex()) combo.setCurrentIndex(box.ItemIndex());
}

void RefreshList(const toolkit::ListBox& box, QListWidget& list) {
  if (!SameItems(ListItems{list}, box.Items())) {
    list.clear();
    list.addItems(ToList(box.Items()));
  }
  list.setSelectionMode(box.MultiSelect() ? QAbstractItemView::MultiSelection
                                          : QAbstractItemView::SingleSelection);
  // The selection is copied item by item from the toolkit, and only items that differ are touched.
  for (int i = 0; i < list.count(); ++i)
    if (list.item(i)->isSelected() != box.Selected(i)) list.item(i)->setSelected(box.Selected(i));
  // NoUpdate moves the current row without changing the selection just copied; an ItemIndex below
  // 0 gives an invalid index, which leaves no current row.
  if (list.currentRow() != box.ItemIndex()) {
    const QModelIndex current =
        box.ItemIndex() >= 0 ? list.model()->index(box.ItemIndex(), 0) : QModelIndex();
    list.selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
  }
}

}  // namespace

// A control with no Qt object yet, or of a kind that is not shown, is skipped. Each kind then goes
// to its own refresher, with every widget kind not listed here going through RefreshWidget.
void View::Refresh(toolkit::Control& control) {
  QObject* object = ObjectOf(&control);
  if (!object) return;
  QSignalBlocker block(object);
  switch (control.GetKind()) {
    case Kind::Form: {
      RefreshForm(static_cast<toolkit::Form&>(control), *static_cast<FormWindow*>(object));
      return;
    }
    case Kind::Timer:
      RefreshTimer(static_cast<toolkit::Timer&>(control), *object);
      return;
    case Kind::MenuItem:
      RefreshMenuItem(static_cast<toolkit::MenuItem&>(control), *object);
      return;
    case Kind::MainMenu:
      // Only the main menu's enabled state is refreshed here.
      static_cast<QWidget*>(object)->setEnabled(control.Enabled());
      return;
    case Kind::TabSheet: {
      auto* page = static_cast<QWidget*>(object);
      page->setEnabled(control.Enabled());
      // A sheet's caption and tab visibility live on its parent's QTabWidget, so the whole page
      // control is refreshed; a sheet whose parent is not a PageControl only gets its enabled
      // state.
      if (auto* pages = dynamic_cast<toolkit::PageControl*>(control.Parent()))
        RefreshPageControl(*pages);
      return;
    }
    default:
      RefreshWidget(control, *static_cast<QWidget*>(object));
      return;
  }
}

void View::RefreshWidget(toolkit::Control& control, QWidget& widget) {
  // The enabled state applies to every widget kind, including those the switch leaves out.
  widget.setEnabled(control.Enabled());
  switch (control.GetKind()) {
    case Kind::Label:
      RefreshLabel(static_cast<toolkit::Label&>(control), static_cast<QLabel&>(widget));
      break;
    case Kind::Panel:
      static_cast<QLabel&>(widget).setText(Q(control.Caption()));
      ApplyFont(widget, control);
      ApplyColors(widget, control, QPalette::Window, true);
      break;
    case Kind::GroupBox:
      static_cast<QGroupBox&>(widget).setTitle(Q(control.Caption()));
      ApplyFont(widget, control);
      ApplyColors(widget, control, QPalette::Window, true);
      break;
    case Kind::Button:
      static_cast<QPushButton&>(widget).setText(Q(control.Caption()));
      ApplyFont(widget, control);
      ApplyColors(widget, control, QPalette::Button, false);
      break;
    case Kind::ComboBox:
      RefreshCombo(static_cast<toolkit::ComboBox&>(control), static_cast<QComboBox&>(widget));
      ApplyFont(widget, control);
      ApplyColors(widget, control, QPalette::Base, false);
      break;
    case Kind::ListBox:
      RefreshList(static_cast<toolkit::ListBox&>(control), static_cast<QListWidget&>(widget));
      ApplyFont(widget, control);
      ApplyColors(widget, control, QPalette::Base, false);
      break;
    case Kind::PageControl:
      ApplyFont(widget, control);
      RefreshPageControl(static_cast<toolkit::PageControl&>(control));
      break;
    default:
      break;
  }
  // A label was placed by RefreshLabel, which may widen it past its design box; every other widget
  // takes the control's box as it is.
  if (control.GetKind() != Kind::Label)
    widget.setGeometry(control.Left(), control.Top(), control.Width(), control.Height());
  widget.setVisible(control.Visible());
}

void View::RefreshPageControl(toolkit::PageControl& pages) {
  auto* tabs = qobject_cast<QTabWidget*>(ObjectOf(&pages));
  if (!tabs) return;
  // A blocker of its own: a tab sheet's refresh also comes here, and its blocker covers the
  // sheet's widget, not the tab widget.
  QSignalBlocker block(tabs);
  const auto sheets = pages.Pages();
  for (int i = 0; i < static_cast<int>(sheets.size()); ++i) {
    QWidget* page = WidgetOf(sheets[i]);
    const int index = page ? tabs->indexOf(page) : -1;
    // A sheet with no widget yet, or one not in this tab widget, is skipped.
    if (index < 0) continue;
    tabs->setTabText(index, Q(sheets[i]->Caption()));
    tabs->setTabVisible(index, sheets[i]->TabVisible());
  }
  const int active = pages.ActivePageIndex();
  // An active index out of range, such as -1, leaves the current tab as it is.
  if (active >= 0 && active < tabs->count() && tabs->currentIndex() != active)
    tabs->setCurrentIndex(active);
}

void View::RefreshMenuItem(toolkit::MenuItem& item, QObject& object) {
  auto& action = static_cast<QAction&>(object);
  action.setSeparator(item.IsSeparator());
  // A separator keeps no caption.
  if (!item.IsSeparator()) action.setText(Q(item.Caption()));
  action.setEnabled(item.Enabled());
  action.setVisible(item.Visible());
  // A check mark only where the toolkit has one: Qt toggles a checkable action itself
  // when it is triggered, and the refresh after the click puts the toolkit's state back.
  action.setCheckable(item.Checked());
  action.setChecked(item.Checked());
  // The bar's items decide its height; the client area keeps the form's size.
  toolkit::Form* form = item.OwnerForm();
  // Only an item whose parent is the form's own menu resizes the window, and only once the form
  // has one; a negative client size counts as 0.
  if (FormWindow* window = WindowOf(form); window && item.Parent() == form->Menu())
    window->SetClientSize(std::max(0, form->ClientWidth()), std::max(0, form->ClientHeight()));
}

void View::RefreshTimer(toolkit::Timer& timer, QObject& object) {
  auto& qtimer = static_cast<QTimer&>(object);
  // A negative interval counts as 0: an interval of -5 becomes 0, and the timer is then stopped
  // below.
  const int interval = std::max(0, timer.Interval());
  // Setting the interval of an active QTimer restarts it, so this happens only when the interval
  // really changed.
  if (qtimer.interval() != interval) qtimer.setInterval(interval);
  // A timer with no interval does not run, as in the original library.
  const bool run = timer.Enabled() && interval > 0;
  // Starts or stops only on a change of state, so refreshing a running timer does not restart its
  // countdown.
  if (run && !qtimer.isActive()) qtimer.start();
  if (!run && qtimer.isActive()) qtimer.stop();
}

void View::RefreshForm(toolkit::Form& form, FormWindow& window) {
  window.setWindowTitle(Q(form.Caption()));
  window.setEnabled(form.Enabled());
  // The colours go to the client widget, the area the controls sit on, not to the window around
  // it.
  ApplyColors(*window.Client(), form, QPalette::Window, true);
  const bool onTop = form.GetFormStyle() == toolkit::FormStyle::StayOnTop;
  if (window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop) {
    // Changing a window's flags hides it.
    const bool shown = window.isVisible();
    window.setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (shown) window.show();
  }
  // A negative client size counts as 0 before the window is sized.
  window.SetClientSize(std::max(0, form.ClientWidth()), std::max(0, form.ClientHeight()));
}

}  // namespace qtview
