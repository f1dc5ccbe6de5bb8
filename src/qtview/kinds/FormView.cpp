// A window: a FormWindow, with no Qt parent (the view deletes it). Its controls are laid
// out in its client widget; showing, hiding and placing it are the view's.
#include <algorithm>

#include "qtview/FormWindow.h"
#include "qtview/Kinds.h"
#include "qtview/View.h"
#include "qtview/kinds/Common.h"
#include "toolkit/Form.h"

namespace qtview {
namespace {

QObject* Create(View& view, toolkit::Control& control) {
  return new FormWindow(view, static_cast<toolkit::Form&>(control));
}

void Refresh(View&, toolkit::Control& control, QObject& object) {
  auto& form = static_cast<toolkit::Form&>(control);
  auto& window = static_cast<FormWindow&>(object);
  window.setWindowTitle(Q(form.Caption()));
  window.setEnabled(form.Enabled());
  ApplyColors(*window.Client(), form, QPalette::Window, true);
  const bool onTop = form.GetFormStyle() == toolkit::FormStyle::StayOnTop;
  if (window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop) {
    // Changing a window's flags hides it.
    const bool shown = window.isVisible();
    window.setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (shown) window.show();
  }
  // A window not shown takes its state as it is shown, once placed (View::Reveal).
  if (window.isVisible()) window.ApplyWindowState(form.GetWindowState());
  // A minimised or maximised window keeps the size its state gives it.
  if (form.GetWindowState() == toolkit::WindowState::Normal)
    window.FollowClientSize(std::max(0, form.ClientWidth()), std::max(0, form.ClientHeight()));
}

}  // namespace

const KindView kFormView{Create, Refresh};

}  // namespace qtview
