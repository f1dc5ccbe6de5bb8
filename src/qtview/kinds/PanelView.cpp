// A panel: a raised frame filled with its colour, its caption centred.
#include <QLabel>

#include "qtview/Filters.h"
#include "qtview/Kinds.h"
#include "qtview/View.h"
#include "qtview/kinds/Common.h"

namespace qtview {
namespace {

// Returns nullptr, making no widget, when the view has no container for the control's parent;
// otherwise the Qt parent owns the label.
QObject* Create(View& view, toolkit::Control& control) {
  QWidget* parent = view.ContainerFor(control.Parent());
  if (!parent) return nullptr;
  auto* panel = new QLabel(parent);
  panel->setTextFormat(Qt::PlainText);
  panel->setAlignment(Qt::AlignCenter);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setAutoFillBackground(true);
  new ClickFilter(view, control, panel);
  return panel;
}

// Every property is reread from the control on each call: the caption as plain text, the font, the
// colours on the window role (drawn because Create turned on auto-fill), then the geometry.
void Refresh(View&, toolkit::Control& control, QObject& object) {
  auto& widget = static_cast<QLabel&>(object);
  widget.setText(Q(control.Caption()));
  ApplyFont(widget, control, QFont::PreferNoShaping);
  ApplyColors(widget, control, QPalette::Window, true);
  Place(widget, control);
}

}  // namespace

const KindView kPanelView{Create, Refresh};

}  // namespace qtview
