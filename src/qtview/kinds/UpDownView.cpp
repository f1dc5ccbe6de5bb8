// An up-down: two arrow buttons, one above the other, each a person's click on its
// arrow. Holding an arrow repeats the click, as the original control did; disabling the
// up-down disables both.
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include "qtview/Kinds.h"
#include "qtview/View.h"
#include "qtview/kinds/Common.h"
#include "toolkit/Controls.h"

namespace qtview {
namespace {

QObject* Create(View& view, toolkit::Control& control) {
  QWidget* parent = view.ContainerFor(control.Parent());
  if (!parent) return nullptr;
  auto* arrows = new QWidget(parent);
  auto* layout = new QVBoxLayout(arrows);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* upDown = static_cast<toolkit::UpDown*>(&control);
  for (auto button : {toolkit::UDButton::Up, toolkit::UDButton::Down}) {
    auto* arrow = new QToolButton(arrows);
    arrow->setArrowType(button == toolkit::UDButton::Up ? Qt::UpArrow : Qt::DownArrow);
    arrow->setObjectName(button == toolkit::UDButton::Up ? "up" : "down");
    arrow->setAutoRepeat(true);
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    layout->addWidget(arrow);
    QObject::connect(arrow, &QToolButton::clicked, arrow, [&view, upDown, arrows, button] {
      view.Person(upDown, arrows, [upDown, button] { upDown->UserClick(button); });
    });
  }
  return arrows;
}

void Refresh(View&, toolkit::Control& control, QObject& object) {
  Place(static_cast<QWidget&>(object), control);
}

}  // namespace

const KindView kUpDownView{Create, Refresh};

}  // namespace qtview
