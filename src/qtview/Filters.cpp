#include "qtview/Filters.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QWidget>

#include "qtview/View.h"
#include "toolkit/Controls.h"

namespace qtview {

ClickFilter::ClickFilter(View& view, toolkit::Control& control, QObject* watched)
    : QObject(watched), view_(view), control_(&control) {
  watched->installEventFilter(this);
}

bool ClickFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::MouseButtonRelease) return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  auto* widget = qobject_cast<QWidget*>(watched);
  if (mouse->button() != Qt::LeftButton || !widget ||
      !widget->rect().contains(mouse->position().toPoint()))
    return false;
  toolkit::Control* control = control_;
  view_.Person(control, watched, [control] { control->UserClick(); });
  return false;
}

ListFilter::ListFilter(View& view, toolkit::ListBox& list, QListWidget* widget)
    : QObject(widget), view_(view), list_(&list), widget_(widget) {
  widget->installEventFilter(this);
  widget->viewport()->installEventFilter(this);
}

bool ListFilter::eventFilter(QObject* watched, QEvent* event) {
  toolkit::ListBox* list = list_;
  if (!view_.Shows(list, widget_)) return false;
  if (watched == widget_ && event->type() == QEvent::KeyPress) {
    if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Space || !list->MultiSelect())
      return false;
    const int row = widget_->currentRow();
    view_.Person(list, widget_, [list, row] { list->UserSelect(row); });
    return true;
  }
  if (watched != widget_->viewport()) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      const int row = widget_->indexAt(mouse->position().toPoint()).row();
      widget_->setFocus(Qt::MouseFocusReason);
      view_.Person(list, widget_, [list, row] { list->UserSelect(row); });
      return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
      // Qt would drag a selection of its own.
      return (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton) ||
             static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    default:
      return false;
  }
}

}  // namespace qtview
