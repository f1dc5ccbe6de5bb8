/*
 * Turns a left-button release inside a passive widget into the control's UserClick, through
 * View::Person. The filter is a child of the watched object, so Qt deletes it with that widget.
 */
#include "qtview/Filters.h"

#include <QMouseEvent>
#include <QWidget>

#include "qtview/View.h"
#include "toolkit/Control.h"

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
  // False in every case, so the widget still handles the release itself.
  return false;
}

}  // namespace qtview
