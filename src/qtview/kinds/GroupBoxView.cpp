// A group box: a titled frame filled with its colour, holding its children.
#include <QGroupBox>

#include "qtview/Filters.h"
#include "qtview/Kinds.h"
#include "qtview/View.h"
#include "qtview/kinds/Common.h"

namespace qtview {
namespace {

QObject* Create(View& view, toolkit::Control& control) {
  QWidget* parent = view.ContainerFor(control.Parent());
  if (!parent) return nullptr;
  auto* box = new QGroupBox(parent);
  box->setAutoFillBackground(true);
  new ClickFilter(view, control, box);
  return box;
}

void Refresh(View&, toolkit::Control& control, QObject& object) {
  auto& widget = static_cast<QGroupBox&>(object);
  widget.setTitle(Q(control.Caption()));
  ApplyFont(widget, control);
  ApplyColors(widget, control, QPalette::Window, true);
  Place(widget, control);
}

}  // namespace

const KindView kGroupBoxView{Create, Refresh};

}  // namespace qtview
