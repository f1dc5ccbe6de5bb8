/*
 * Helpers that run nested event loops for a bounded time and answer modal message boxes by
 * polling, for the Qt view tests. RunUntil checks its condition every 2 ms inside a local
 * QEventLoop and quits on success or on a single-shot timeout; RunFor is RunUntil with a condition
 * that never holds. BoxAnswerer polls the active modal widget every 5 ms, records each new box
 * once, and clicks once the delay has passed. The fixtures reset the toolkit's terminated flag and
 * main form around a fresh Session, and the application fixture also moves into a temporary
 * working directory and back.
 */
#include "QtViewHelpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEventLoop>

#include "app/Application.h"

namespace qtviewtest {

bool RunUntil(const std::function<bool()>& done, int timeoutMs) {
  if (done()) return true;
  QEventLoop loop;
  QTimer poll;
  poll.setInterval(2);
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  poll.start();
  QTimer timeout;
  timeout.setSingleShot(true);
  QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
  timeout.start(timeoutMs);
  loop.exec();
  // The result is the condition at the end, not why the loop ended, so a condition that became
  // true just as the timeout fired still counts.
  return done();
}

void RunFor(int ms) {
  RunUntil([] { return false; }, ms);
}

bool ExecEnds(int timeoutMs) {
  bool timedOut = false;
  QTimer safety;
  safety.setSingleShot(true);
  QObject::connect(&safety, &QTimer::timeout, [&] {
    timedOut = true;
    // Ending QApplication::exec from here sets the flag, which tells a timeout apart from the
    // application ending by itself.
    QCoreApplication::exit(0);
  });
  safety.start(timeoutMs);
  QApplication::exec();
  return !timedOut;
}

BoxAnswerer::BoxAnswerer(QMessageBox::StandardButton button, int delayMs)
    : button_(button), delayMs_(delayMs) {
  poll_.setInterval(5);
  QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
  poll_.start();
}

void BoxAnswerer::Poll() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (!box) return;
  if (box != current_) {
    current_ = box;
    since_.start();
    SeenBox seen{box->windowTitle(), box->text(), box->icon(), box->textFormat(), {}};
    for (QAbstractButton* b : box->buttons()) seen.buttons << b->text();
    seen_.push_back(seen);
  }
  if (since_.elapsed() < delayMs_) return;
  QAbstractButton* target = box->button(button_);
  if (!target && !box->buttons().isEmpty()) target = box->buttons().front();
  // Cleared before clicking, so a box that comes up next, even one at the same address, is
  // recorded and timed anew.
  current_ = nullptr;
  if (target) target->click();
}

void QtViewTest::SetUp() {
  toolkit::ResetTerminated();
  toolkit::SetMainForm(nullptr);
  session_ = std::make_unique<qtview::Session>();
}

void QtViewTest::TearDown() {
  session_.reset();
  toolkit::SetMainForm(nullptr);
  toolkit::ResetTerminated();
}

void AppUnderViewTest::SetUp() {
  QtViewTest::SetUp();
  ASSERT_TRUE(folder_.isValid());
  oldFolder_ = QDir::currentPath();
  QDir::setCurrent(folder_.path());
}

void AppUnderViewTest::TearDown() {
  app::StopApplication();
  QDir::setCurrent(oldFolder_);
  QtViewTest::TearDown();
}

}  // namespace qtviewtest
