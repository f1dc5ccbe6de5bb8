// A group box: a titled frame filled with its colour, holding its children.
#include <QGroupBox>
#include <QPaintEvent>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include "qtview/Filters.h"
#include "qtview/Kinds.h"
#include "qtview/View.h"
#include "qtview/kinds/Common.h"

namespace qtview {
namespace {

// Paints its frame and title only where a repaint reaches them. A label of the box
// that is repainted (the host clock, every second) has the box painted behind it: Qt
// fills the background, and the frame and the title's text, laid out and drawn again
// there, would all be clipped away.
class GroupBoxWidget : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    // Two pixels clear of the frame's lines, whatever the style draws there.
    const QRect clear =
        style()
            ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, this)
            .adjusted(2, 2, -2, -2);
    if (autoFillBackground() && clear.contains(event->region().boundingRect())) return;
    QGroupBox::paintEvent(event);
  }
};

QObject* Create(View& view, toolkit::Control& control) {
  QWidget* parent = view.ContainerFor(control.Parent());
  if (!parent) return nullptr;
  auto* box = new GroupBoxWidget(parent);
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
