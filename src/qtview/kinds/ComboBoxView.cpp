// A drop-down list: a person's choice, also of the same item again, is the control's
// UserChoose; in an editable one, each edit a person makes is its UserType.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include "qtview/Colors.h"
#include "qtview/Kinds.h"
#include "qtview/View.h"
#include "qtview/kinds/Common.h"
#include "toolkit/Controls.h"

namespace qtview {
namespace {

QObject* Create(View& view, toolkit::Control& control) {
  QWidget* parent = view.ContainerFor(control.Parent());
  if (!parent) return nullptr;
  auto* combo = new QComboBox(parent);
  auto* box = static_cast<toolkit::ComboBox*>(&control);
  combo->setEditable(box->Editable());
  if (box->Editable()) {
    // Enter must not add the text to the items.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // textEdited comes from a person only.
    QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo,
                     [&view, box, combo](const QString& text) {
                       const std::string typed = text.toStdString();
                       view.Person(box, combo, [box, typed] { box->UserType(typed); });
                     });
  }
  // activated comes from a person only, also when the same item is chosen again.
  QObject::connect(combo, &QComboBox::activated, combo, [&view, box, combo](int index) {
    view.Person(box, combo, [box, index] { box->UserChoose(index); });
  });
  return combo;
}

void Refresh(View&, toolkit::Control& control, QObject& object) {
  auto& box = static_cast<toolkit::ComboBox&>(control);
  auto& combo = static_cast<QComboBox&>(object);
  if (!SameItems(combo, box.Items())) {
    combo.clear();
    combo.addItems(ToList(box.Items()));
  }
  if (combo.placeholderText() != Q(box.DesignText())) combo.setPlaceholderText(Q(box.DesignText()));
  if (combo.currentIndex() != box.ItemIndex()) combo.setCurrentIndex(box.ItemIndex());
  if (combo.isEditable() && combo.currentText() != Q(box.Text())) combo.setEditText(Q(box.Text()));
  ApplyFont(combo, box);
  ApplyColors(combo, box, QPalette::Base, false);
  // The "Windows" style draws a drop-down list like a button: a colour of its own goes to
  // the button role too; at its default it keeps the style's face.
  const bool own = box.GetColor() != toolkit::Color::clWindow;
  PaintRole(combo, QPalette::Button,
            own ? ToQColor(box.GetColor()) : QApplication::palette().color(QPalette::Button));
  Place(combo, box);
}

}  // namespace

const KindView kComboBoxView{Create, Refresh};

}  // namespace qtview
