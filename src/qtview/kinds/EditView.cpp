// A one-line edit box: a person's typing is the control's UserType, a key press its
// UserKeyDown, which may swallow the key before the box sees it, and the focus leaving
// the box its UserLeave.
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "qtview/Kinds.h"
#include "qtview/View.h"
#include "qtview/kinds/Common.h"
#include "toolkit/Controls.h"

namespace qtview {
namespace {

// The toolkit's code of a Qt key; 0 for a key the toolkit has no code for.
int KeyCode(int qtKey) {
  using toolkit::Key;
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
    return qtKey;  // the same numbers: capitals and digits
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return Key::F1 + (qtKey - Qt::Key_F1);
  switch (qtKey) {
    case Qt::Key_Backspace:
      return Key::Back;
    case Qt::Key_Tab:
      return Key::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return Key::Return;
    case Qt::Key_Escape:
      return Key::Escape;
    case Qt::Key_Space:
      return Key::Space;
    case Qt::Key_PageUp:
      return Key::PageUp;
    case Qt::Key_PageDown:
      return Key::PageDown;
    case Qt::Key_End:
      return Key::End;
    case Qt::Key_Home:
      return Key::Home;
    case Qt::Key_Left:
      return Key::Left;
    case Qt::Key_Up:
      return Key::Up;
    case Qt::Key_Right:
      return Key::Right;
    case Qt::Key_Down:
      return Key::Down;
    case Qt::Key_Insert:
      return Key::Insert;
    case Qt::Key_Delete:
      return Key::Delete;
    default:
      return 0;
  }
}

// Whether the keyboard focus went to another control of the window. A box or a menu
// opening, or another window taking over, leaves the person still typing here.
bool MovedWithinWindow(const QFocusEvent& event) {
  return event.reason() != Qt::ActiveWindowFocusReason && event.reason() != Qt::PopupFocusReason;
}

// A key press goes to UserKeyDown first; a key the handler swallowed never reaches the box.
// The focus leaving the box is the person leaving it.
class KeyFilter : public QObject {
 public:
  KeyFilter(View& view, toolkit::Edit& edit, QLineEdit* line)
      : QObject(line), view_(view), edit_(&edit) {
    line->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusOut) {
      if (MovedWithinWindow(*static_cast<QFocusEvent*>(event))) {
        toolkit::Edit* edit = edit_;
        view_.Person(edit, watched, [edit] { edit->UserLeave(); });
      }
      return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    const int key = KeyCode(static_cast<QKeyEvent*>(event)->key());
    if (key == 0) return false;
    int left = key;
    toolkit::Edit* edit = edit_;
    view_.Person(edit, watched, [edit, key, &left] { left = edit->UserKeyDown(key); });
    return left == 0;
  }

 private:
  View& view_;
  toolkit::Edit* edit_;
};

QObject* Create(View& view, toolkit::Control& control) {
  QWidget* parent = view.ContainerFor(control.Parent());
  if (!parent) return nullptr;
  auto* line = new QLineEdit(parent);
  auto* edit = static_cast<toolkit::Edit*>(&control);
  // textEdited comes from a person only, never from setText.
  QObject::connect(line, &QLineEdit::textEdited, line, [&view, edit, line](const QString& text) {
    view.Person(edit, line, [edit, text] { edit->UserType(text.toStdString()); });
  });
  new KeyFilter(view, *edit, line);
  return line;
}

void Refresh(View&, toolkit::Control& control, QObject& object) {
  auto& edit = static_cast<toolkit::Edit&>(control);
  auto& line = static_cast<QLineEdit&>(object);
  // Setting the same text again would move the cursor to the end under a person's typing.
  if (line.text() != Q(edit.Text())) line.setText(Q(edit.Text()));
  const auto echo = edit.PasswordEcho() ? QLineEdit::Password : QLineEdit::Normal;
  if (line.echoMode() != echo) line.setEchoMode(echo);
  ApplyFont(line, edit);
  ApplyColors(line, edit, QPalette::Base, false);
  Place(line, edit);
}

}  // namespace

const KindView kEditView{Create, Refresh};

}  // namespace qtview
