// The top-level window of one toolkit Form: an optional menu bar on top of a client
// widget that is exactly the form's client size. A person's resize and close are fed
// back to the form; Escape closes a window other than the main one as its close box does.
#pragma once

#include <QSize>
#include <QWidget>

class QMenuBar;

namespace toolkit {
class Form;
enum class WindowState;
}  // namespace toolkit

namespace qtview {

class View;

class FormWindow : public QWidget {
 public:
  FormWindow(View& view, toolkit::Form& form);

  // The form's controls are laid out in here.
  QWidget* Client() const { return client_; }
  QMenuBar* Bar() const { return bar_; }
  void SetBar(QMenuBar* bar);
  // Sizes the window so that the client widget is `width` by `height`.
  void SetClientSize(int width, int height);
  // The same, only when the form's size is not the one window and form last agreed on:
  // a size set from code is applied, one the window itself just reported is not pushed
  // back (a restore from maximised reports its new size after its change of state).
  void FollowClientSize(int width, int height);
  // Minimises, maximises or restores the window as the form says.
  void ApplyWindowState(toolkit::WindowState state);

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  int BarHeight();
  void LayOut();

  View& view_;
  toolkit::Form* form_;
  QWidget* client_;
  QMenuBar* bar_ = nullptr;
  QSize synced_;  // the client size window and form last agreed on
};

}  // namespace qtview
