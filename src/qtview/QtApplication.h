// The program's QApplication. Every program that shows the windows creates one before
// its view session: the host, the render tool, the tests of the view and the benches.
#pragma once

#include <QApplication>

namespace qtview {

class QtApplication final : public QApplication {
 public:
  using QApplication::QApplication;

  // A QTimer's own timer event goes through the core delivery: the application's and
  // the timer's event filters, then the timer. QApplication::notify would first hand it
  // to the gesture manager, which exists once any scrolling widget (a list box, a memo)
  // has been made and which has nothing to do with a timer; at the 5 ms tick that was a
  // few percent of the program's idle cost, all of it cold.
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace qtview
