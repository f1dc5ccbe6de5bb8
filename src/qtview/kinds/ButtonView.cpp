// A push button; its click is the control's click.
#include <QPushButton>

#include "qtview/Kinds.h"
#include "qtview/View.h"
#include "qtview/kinds/Common.h"

namespace qtview {
namespace {

// Returns nullptr while the parent has no container; the view then records nothing and a later
// Ensure tries again.
QObject* Create(View& view, toolkit::Control& control) {
  QWidget* parent = view.ContainerFor(control.Parent());
  if (!parent) return nullptr;
  auto* button = new QPushButton(parent);
  // Focus alone will not make it a dialog's default button.
  button->setAutoDefault(false);
  toolkit::Control* c = &control;
  // Tied to the button's life; Person drops a click once the button no longer shows the control.
  QObject::connect(button, &QPushButton::clicked, button,
                   [&view, c, button] { view.Person(c, button, [c] { c->UserClick(); }); });
  return button;
}

void Refresh(View&, toolkit::Control& control, QObject& object) {
  auto& widget = static_cast<QPushButton&>(object);
  widget.setText(Q(control.Caption()));
  ApplyFont(widget, control);
  ApplyColors(widget, control, QPalette::Button, false);
  Place(widget, control);
}

}  // namespace

const KindView kButtonView{Create, Refresh};

}  // namespace qtview
