// A person's click on a passive widget (a label, panel or group box) as the control's
// UserClick.
#pragma once

#include <QObject>

namespace toolkit {
class Control;
}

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

}  // namespace qtview
