// A list box. Its selection is the toolkit's: a click on an item (or on no item), Space
// and the keyboard's moves of a multi-select list are fed to ListBox::UserSelect with the
// way their modifiers select (plain, Ctrl, Shift), Ctrl+A to UserSelectAll, and Qt's own
// selection logic never sees them; Ctrl with a move moves only the keyboard's cursor. The
// keyboard's moves of a single-selection list arrive through currentRowChanged.
#include <QKeyEvent>
#include <QKeySequence>
#include <QListWidget>
#include <QMouseEvent>
#include <optional>

#include "qtview/Kinds.h"
#include "qtview/View.h"
#include "qtview/kinds/Common.h"
#include "toolkit/Controls.h"

namespace qtview {
namespace {

// Qt's list, with its own answer to where a key moves the keyboard's cursor.
class ListWidget : public QListWidget {
 public:
  using QListWidget::QListWidget;
  // The row `key` moves the cursor to, as Qt moves it; nothing for a key that moves none.
  std::optional<int> RowAfterMove(int key, Qt::KeyboardModifiers modifiers) {
    const auto move = CursorMoveOf(key);
    if (!move) return std::nullopt;
    return moveCursor(*move, modifiers).row();
  }

 private:
  static std::optional<CursorAction> CursorMoveOf(int key) {
    switch (key) {
      case Qt::Key_Up:
        return MoveUp;
      case Qt::Key_Down:
        return MoveDown;
      case Qt::Key_Home:
        return MoveHome;
      case Qt::Key_End:
        return MoveEnd;
      case Qt::Key_PageUp:
        return MovePageUp;
      case Qt::Key_PageDown:
        return MovePageDown;
      default:
        return std::nullopt;
    }
  }
};

toolkit::ListBox::SelectHow HowOf(Qt::KeyboardModifiers modifiers) {
  if (modifiers & Qt::ShiftModifier) return toolkit::ListBox::SelectHow::Range;
  if (modifiers & Qt::ControlModifier) return toolkit::ListBox::SelectHow::Toggle;
  return toolkit::ListBox::SelectHow::Alone;
}

class ListFilter : public QObject {
 public:
  ListFilter(View& view, toolkit::ListBox& list, ListWidget* widget)
      : QObject(widget), view_(view), list_(&list), widget_(widget) {
    widget->installEventFilter(this);
    widget->viewport()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A key in a multi-select list; true when it was the toolkit's.
  bool MultiSelectKey(const QKeyEvent& key);
  void Select(int row, toolkit::ListBox::SelectHow how) {
    toolkit::ListBox* list = list_;
    view_.Person(list, widget_, [list, row, how] { list->UserSelect(row, how); });
  }

  View& view_;
  toolkit::ListBox* list_;
  ListWidget* widget_;
};

bool ListFilter::MultiSelectKey(const QKeyEvent& key) {
  if (key.matches(QKeySequence::SelectAll)) {
    toolkit::ListBox* list = list_;
    view_.Person(list, widget_, [list] { list->UserSelectAll(); });
    return true;
  }
  if (key.key() == Qt::Key_Space) {
    Select(widget_->currentRow(), HowOf(key.modifiers()));
    return true;
  }
  const std::optional<int> row = widget_->RowAfterMove(key.key(), key.modifiers());
  if (!row) return false;
  if (*row < 0) return true;
  if (key.modifiers() & Qt::ControlModifier) {
    // Ctrl with a move moves the keyboard's cursor only, for a Ctrl+Space there; the
    // cursor is the widget's, as its keyboard focus is.
    widget_->selectionModel()->setCurrentIndex(widget_->model()->index(*row, 0),
                                               QItemSelectionModel::NoUpdate);
    return true;
  }
  Select(*row, HowOf(key.modifiers()));
  return true;
}

bool ListFilter::eventFilter(QObject* watched, QEvent* event) {
  if (!view_.Shows(list_, widget_)) return false;
  if (watched == widget_ && event->type() == QEvent::KeyPress)
    return list_->MultiSelect() && MultiSelectKey(*static_cast<QKeyEvent*>(event));
  if (watched != widget_->viewport()) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      const int row = widget_->indexAt(mouse->position().toPoint()).row();
      widget_->setFocus(Qt::MouseFocusReason);
      Select(row, HowOf(mouse->modifiers()));
      return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
      // Qt would drag a selection of its own.
      return (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton) ||
             static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    default:
      return false;
  }
}

struct ListItems {
  const QListWidget& list;
  int count() const { return list.count(); }
  QString itemText(int i) const { return list.item(i)->text(); }
};

QObject* Create(View& view, toolkit::Control& control) {
  QWidget* parent = view.ContainerFor(control.Parent());
  if (!parent) return nullptr;
  auto* list = new ListWidget(parent);
  auto* box = static_cast<toolkit::ListBox*>(&control);
  new ListFilter(view, *box, list);
  QObject::connect(list, &QListWidget::currentRowChanged, list, [&view, box, list](int row) {
    // A multi-select list's cursor moved by Ctrl and a move is no selection, and the
    // refresh after a person's action would put it back.
    if (!view.Shows(box, list) || box->MultiSelect()) return;
    view.Person(box, list, [box, row] {
      if (row != box->ItemIndex()) box->UserSelect(row);
    });
  });
  return list;
}

void Refresh(View&, toolkit::Control& control, QObject& object) {
  auto& box = static_cast<toolkit::ListBox&>(control);
  auto& list = static_cast<QListWidget&>(object);
  if (!SameItems(ListItems{list}, box.Items())) {
    list.clear();
    list.addItems(ToList(box.Items()));
  }
  list.setSelectionMode(box.MultiSelect() ? QAbstractItemView::MultiSelection
                                          : QAbstractItemView::SingleSelection);
  for (int i = 0; i < list.count(); ++i)
    if (list.item(i)->isSelected() != box.Selected(i)) list.item(i)->setSelected(box.Selected(i));
  if (list.currentRow() != box.ItemIndex()) {
    const QModelIndex current =
        box.ItemIndex() >= 0 ? list.model()->index(box.ItemIndex(), 0) : QModelIndex();
    list.selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
  }
  ApplyFont(list, box);
  ApplyColors(list, box, QPalette::Base, false);
  Place(list, box);
}

}  // namespace

const KindView kListBoxView{Create, Refresh};

}  // namespace qtview
