// A masked edit box. A person's keys go to the control, which types over the character
// at the cursor as a mask edit does: Qt's line edit would insert. Other edits (a paste,
// a cut, an undo) reach the control's UserType as the text they leave; what the mask
// refuses is put back at once, so the box never shows a text the control does not hold.
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include "qtview/Kinds.h"
#include "qtview/View.h"
#include "qtview/kinds/Common.h"
#include "toolkit/MaskEdit.h"

namespace qtview {
namespace {

// Typed characters, Back and Delete go to the control at Qt's cursor and selection;
// the cursor then goes where the control put it. Every other key is Qt's (moving the
// cursor, choosing, the clipboard).
class KeyFilter : public QObject {
 public:
  KeyFilter(View& view, toolkit::MaskEdit& edit, QLineEdit* line)
      : QObject(line), view_(view), edit_(&edit) {
    line->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool erase = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete;
    const bool typed = !erase && IsTyping(*key);
    if (!erase && !typed) return false;
    QPointer<QLineEdit> line = static_cast<QLineEdit*>(watched);
    toolkit::MaskEdit* edit = edit_;
    const int start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
    const int length = line->hasSelectedText() ? static_cast<int>(line->selectedText().size()) : 0;
    const QString text = key->text();
    view_.Person(edit, line, [edit, erase, text, start, length, code = key->key()] {
      edit->UserSelect(start, length);
      if (erase) {
        edit->UserKeyDown(code == Qt::Key_Backspace ? toolkit::Key::Back : toolkit::Key::Delete);
        return;
      }
      for (QChar c : text) {
        // A character beyond ASCII is no digit: the mask refuses it.
        if (!edit->UserTypeChar(c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '\0')) break;
      }
    });
    if (line && view_.Shows(edit, line)) line->setCursorPosition(edit->SelStart());
    return true;
  }

 private:
  // Text typed as text: printable characters without Ctrl, Alt or Meta.
  static bool IsTyping(const QKeyEvent& key) {
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString text = key.text();
    if (text.isEmpty()) return false;
    for (QChar c : text)
      if (!c.isPrint()) return false;
    return true;
  }

  View& view_;
  toolkit::MaskEdit* edit_;
};

QObject* Create(View& view, toolkit::Control& control) {
  QWidget* parent = view.ContainerFor(control.Parent());
  if (!parent) return nullptr;
  auto* line = new QLineEdit(parent);
  auto* edit = static_cast<toolkit::MaskEdit*>(&control);
  QObject::connect(line, &QLineEdit::textEdited, line, [&view, edit, line](const QString& text) {
    // Person() refreshes the box afterwards: a refused text is replaced by the held one.
    view.Person(edit, line, [edit, text] { edit->UserType(text.toStdString()); });
  });
  new KeyFilter(view, *edit, line);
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
