// Event filters that turn a person's mouse and keys on passive widgets into the
// control's User... call.
#pragma once

#include <QObject>

class QListWidget;

namespace toolkit {
class Control;
class ListBox;
}  // namespace toolkit

namespace qtview {

class View;

// A click (press and release inside) on a label, panel or group box.
class ClickFilter : public QObject {
 public:
  ClickFilter(View& view, toolkit::Control& control, QObject* watched);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  View& view_;
  toolkit::Control* control_;
};

// A list box's selection is the toolkit's: a click on an item (or on no item) is fed
// to ListBox::UserSelect and Qt's own selection logic never sees it; the keyboard's
// moves of a single-selection list arrive through currentRowChanged, Space toggles an
// item of a multi-selection list.
class ListFilter : public QObject {
 public:
  ListFilter(View& view, toolkit::ListBox& list, QListWidget* widget);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  View& view_;
  toolkit::ListBox* list_;
  QListWidget* widget_;
};

}  // namespace qtview
