#include "qtview/FormWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenuBar>
#include <QResizeEvent>
#include <algorithm>

#include "qtview/View.h"
#include "toolkit/Form.h"

namespace qtview {

FormWindow::FormWindow(View& view, toolkit::Form& form)
    : QWidget(nullptr, Qt::Window), view_(view), form_(&form), client_(new QWidget(this)) {
  client_->setAutoFillBackground(true);
}

void FormWindow::SetBar(QMenuBar* bar) {
  bar_ = bar;
  // The bar stays in the window on every desktop, so that the client size is ours.
  bar_->setNativeMenuBar(false);
  LayOut();
}

int FormWindow::BarHeight() {
  if (!bar_) return 0;
  // The bar wraps its items at its current width.
  bar_->resize(width(), bar_->height());
  return std::max(0, bar_->heightForWidth(width()));
}

void FormWindow::FollowClientSize(int width, int height) {
  if (QSize(width, height) != synced_) SetClientSize(width, height);
}

void FormWindow::SetClientSize(int width, int height) {
  synced_ = QSize(width, height);
  const QSize outer(std::max(1, width), std::max(1, height) + BarHeight());
  if (size() != outer) resize(outer);
  // A hidden window gets its resize event only when shown.
  LayOut();
}

void FormWindow::LayOut() {
  const int bar = BarHeight();
  if (bar_ && bar > 0) bar_->setGeometry(0, 0, width(), bar);
  client_->setGeometry(0, bar, width(), std::max(0, height() - bar));
}

void FormWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOut();
  // Before the window is shown every size is one the view applied itself.
  if (!isVisible() || !view_.Shows(form_, this)) return;
  toolkit::Form* form = form_;
  const QSize client = client_->size();
  synced_ = client;
  if (client.width() == std::max(0, form->ClientWidth()) &&
      client.height() == std::max(0, form->ClientHeight()))
    return;
  view_.Person(form, this,
               [form, client] { form->UserResizeClient(client.width(), client.height()); });
}

namespace {
toolkit::WindowState StateOf(Qt::WindowStates s) {
  if (s & Qt::WindowMinimized) return toolkit::WindowState::Minimized;
  if (s & (Qt::WindowMaximized | Qt::WindowFullScreen)) return toolkit::WindowState::Maximized;
  return toolkit::WindowState::Normal;
}
}  // namespace

void FormWindow::ApplyWindowState(toolkit::WindowState state) {
  if (StateOf(windowState()) == state) return;
  switch (state) {
    case toolkit::WindowState::Normal:
      setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
      return;
    case toolkit::WindowState::Minimized:
      setWindowState((windowState() & ~Qt::WindowMaximized) | Qt::WindowMinimized);
      return;
    case toolkit::WindowState::Maximized:
      setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
      return;
  }
}

void FormWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || !view_.Shows(form_, this)) return;
  // The state the view applied itself is the form's already: only a person's is news.
  const toolkit::WindowState state = StateOf(windowState());
  if (state == form_->GetWindowState()) return;
  toolkit::Form* form = form_;
  view_.Person(form, this, [form, state] { form->UserSetWindowState(state); });
}

void FormWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  toolkit::Form* form = form_;
  if (!view_.Shows(form, this)) {
    event->accept();
    return;
  }
  view_.Person(form, this, [form] { form->UserClose(); });
  // The toolkit decided: the main form ended the program, a secondary form hid itself
  // (which hid this window too), or a handler kept the window open.
  if (!view_.Shows(form, this) || toolkit::Terminated() || !form->Visible()) event->accept();
}

// Escape closes the window as its close box would, so that a window can be closed where
// the desktop draws no close box (a kiosk, a remote session, a tiling window manager). It
// comes here only when the control with the keyboard focus left it: an open combo box's
// list takes it first, and closes. The main window keeps its Exit question and ignores it.
void FormWindow::keyPressEvent(QKeyEvent* event) {
  if (!event->matches(QKeySequence::Cancel) || form_ == toolkit::MainFormOf()) {
    QWidget::keyPressEvent(event);
    return;
  }
  close();
}

}  // namespace qtview
