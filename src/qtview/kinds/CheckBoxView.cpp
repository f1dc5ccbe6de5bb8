// A check box: Qt's own toggle on a person's click is put back by the refresh after
// UserClick, which decides.
#include <QCheckBox>

#include "qtview/Kinds.h"
#include "qtview/View.h"
#include "qtview/kinds/Common.h"
#include "toolkit/Controls.h"

namespace qtview {
namespace {

QObject* Create(View& view, toolkit::Control& control) {
  QWidget* parent = view.ContainerFor(control.Parent());
  if (!parent) return nullptr;
  auto* check = new QCheckBox(parent);
  toolkit::Control* c = &control;
  QObject::connect(check, &QCheckBox::clicked, check,
                   [&view, c, check] { view.Person(c, check, [c] { c->UserClick(); }); });
  return check;
}

void Refresh(View&, toolkit::Control& control, QObject& object) {
  auto& box = static_cast<toolkit::CheckBox&>(control);
  auto& check = static_cast<QCheckBox&>(object);
  check.setText(Q(box.Caption()));
  if (check.isChecked() != box.Checked()) check.setChecked(box.Checked());
  ApplyFont(check, box);
  ApplyColors(check, box, QPalette::Window, box.GetColor() != toolkit::Color::clBtnFace);
  Place(check, box);
}

}  // namespace

const KindView kCheckBoxView{Create, Refresh};

}  // namespace qtview
