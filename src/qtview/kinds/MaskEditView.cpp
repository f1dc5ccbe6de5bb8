// A masked edit box: a person's typing goes to the control's UserType; what the mask
// refuses is put back at once, so the box never shows a text the control does not hold.
#include <QLineEdit>

#include "qtview/Kinds.h"
#include "qtview/View.h"
#include "qtview/kinds/Common.h"
#include "toolkit/MaskEdit.h"

namespace qtview {
namespace {

QObject* Create(View& view, toolkit::Control& control) {
  QWidget* parent = view.ContainerFor(control.Parent());
  if (!parent) return nullptr;
  auto* line = new QLineEdit(parent);
  auto* edit = static_cast<toolkit::MaskEdit*>(&control);
  QObject::connect(line, &QLineEdit::textEdited, line, [&view, edit, line](const QString& text) {
    // Person() refreshes the box afterwards: a refused text is replaced by the held one.
    view.Person(edit, line, [edit, text] { edit->UserType(text.toStdString()); });
  });
  return line;
}

void Refresh(View&, toolkit::Control& control, QObject& object) {
  auto& edit = static_cast<toolkit::MaskEdit&>(control);
  auto& line = static_cast<QLineEdit&>(object);
  if (line.text() != Q(edit.Text())) line.setText(Q(edit.Text()));
  const Qt::Alignment align = edit.RightAligned() ? Qt::AlignRight : Qt::AlignLeft;
  if (line.alignment() != (align | Qt::AlignVCenter)) line.setAlignment(align | Qt::AlignVCenter);
  ApplyFont(line, edit);
  ApplyColors(line, edit, QPalette::Base, false);
  Place(line, edit);
}

}  // namespace

const KindView kMaskEditView{Create, Refresh};

}  // namespace qtview
