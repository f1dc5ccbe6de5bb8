// A radio group: a titled frame with one radio button per item, stacked. Which button is
// checked is the toolkit's: Qt's own check on a click is put back by the refresh after
// UserChoose, which decides.
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "qtview/Kinds.h"
#include "qtview/View.h"
#include "qtview/kinds/Common.h"
#include "toolkit/Controls.h"

namespace qtview {
namespace {

QList<QRadioButton*> Buttons(QGroupBox& box) {
  return box.findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
}

struct ButtonTexts {
  const QList<QRadioButton*>& buttons;
  int count() const { return static_cast<int>(buttons.size()); }
  QString itemText(int i) const { return buttons[i]->text(); }
};

QObject* Create(View& view, toolkit::Control& control) {
  QWidget* parent = view.ContainerFor(control.Parent());
  if (!parent) return nullptr;
  auto* box = new QGroupBox(parent);
  box->setAutoFillBackground(true);
  new QVBoxLayout(box);
  return box;
}

void Rebuild(View& view, toolkit::RadioGroup& group, QGroupBox& box) {
  for (QRadioButton* b : Buttons(box)) delete b;
  for (int i = 0; i < group.Count(); ++i) {
    auto* button = new QRadioButton(Q(group.Items()[i]), &box);
    // Each button is exclusive by hand: the toolkit decides which one is checked.
    button->setAutoExclusive(false);
    box.layout()->addWidget(button);
    toolkit::RadioGroup* g = &group;
    QObject::connect(button, &QRadioButton::clicked, button,
                     [&view, g, &box, i] { view.Person(g, &box, [g, i] { g->UserChoose(i); }); });
  }
}

void Refresh(View& view, toolkit::Control& control, QObject& object) {
  auto& group = static_cast<toolkit::RadioGroup&>(control);
  auto& box = static_cast<QGroupBox&>(object);
  box.setTitle(Q(group.Caption()));
  if (!SameItems(ButtonTexts{Buttons(box)}, group.Items())) Rebuild(view, group, box);
  const QList<QRadioButton*> buttons = Buttons(box);
  for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
    const QSignalBlocker quiet(buttons[i]);
    buttons[i]->setChecked(i == group.ItemIndex());
  }
  ApplyFont(box, group);
  ApplyColors(box, group, QPalette::Window, true);
  Place(box, group);
}

}  // namespace

const KindView kRadioGroupView{Create, Refresh};

}  // namespace qtview
