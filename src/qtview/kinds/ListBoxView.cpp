// A list box. Its selection is the toolkit's: a click on an item (or on no item) is fed
// to ListBox::UserSelect and Qt's own selection logic never sees it; the keyboard's
// moves of a single-selection list arrive through currentRowChanged, Space toggles an
// item of a multi-selection list.
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>

#include "qtview/Kinds.h"
#include "qtview/View.h"
#include "qtview/kinds/Common.h"
#include "toolkit/Controls.h"

namespace qtview {
namespace {

class ListFilter : public QObject {
 public:
  ListFilter(View& view, toolkit::ListBox& list, QListWidget* widget)
      : QObject(widget), view_(view), list_(&list), widget_(widget) {
    widget->installEventFilter(this);
    widget->viewport()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  View& view_;
  toolkit::ListBox* list_;
  QListWidget* widget_;
};

bool ListFilter::eventFilter(QObject* watched, QEvent* event) {
  toolkit::ListBox* list = list_;
  if (!view_.Shows(list, widget_)) return false;
  if (watched == widget_ && event->type() == QEvent::KeyPress) {
    if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Space || !list->MultiSelect())
      return false;
    const int row = widget_->currentRow();
    view_.Person(list, widget_, [list, row] { list->UserSelect(row); });
    return true;
  }
  if (watched != widget_->viewport()) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      const int row = widget_->indexAt(mouse->position().toPoint()).row();
      widget_->setFocus(Qt::MouseFocusReason);
      view_.Person(list, widget_, [list, row] { list->UserSelect(row); });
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
  auto* list = new QListWidget(parent);
  auto* box = static_cast<toolkit::ListBox*>(&control);
  new ListFilter(view, *box, list);
  QObject::connect(list, &QListWidget::currentRowChanged, list, [&view, box, list](int row) {
    view.Person(box, list, [box, row] {
      if (!box->MultiSelect() && row != box->ItemIndex()) box->UserSelect(row);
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
