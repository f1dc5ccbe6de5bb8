// Running the event loop for a bounded time, and answering real Qt boxes from a timer.
#pragma once

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "qtview/Session.h"
#include "toolkit/Toolkit.h"

namespace qtviewtest {

// Runs the event loop until `done` holds or `timeoutMs` passed; returns `done()`.
bool RunUntil(const std::function<bool()>& done, int timeoutMs = 3000);
// Runs the event loop for `ms`.
void RunFor(int ms);
// Runs the application's own loop (QApplication::exec) until it ends or `timeoutMs`
// passed; true when it ended by itself.
bool ExecEnds(int timeoutMs);

// At most one event per interval over `ms`, with a little slack at the ends: a timer
// whose event is delivered twice per interval goes over it.
inline bool AtMostOncePerInterval(int ticks, qint64 ms, int interval) {
  return ticks <= ms / interval + 2;
}

struct SeenBox {
  QString title;
  QString text;
  QMessageBox::Icon icon;
  Qt::TextFormat format;
  QStringList buttons;
};

// While alive, answers every message box that comes up: after `delayMs` it clicks
// `button` (the box's first button when it has no such button), as a person would.
class BoxAnswerer {
 public:
  explicit BoxAnswerer(QMessageBox::StandardButton button, int delayMs = 0);
  const std::vector<SeenBox>& Seen() const { return seen_; }

 private:
  void Poll();

  QMessageBox::StandardButton button_;
  int delayMs_;
  QTimer poll_;
  QPointer<QMessageBox> current_;
  QElapsedTimer since_;
  std::vector<SeenBox> seen_;
};

// Each test has the view installed and no main form, and leaves no window behind.
class QtViewTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  qtview::View& View() { return session_->GetView(); }
  qtview::Session& Session() { return *session_; }
  // What shows `c`, as a W; a failure of the test when nothing of that type does.
  template <class W>
  W* Widget(const toolkit::Control* c) {
    auto* w = qobject_cast<W*>(View().ObjectOf(c));
    EXPECT_NE(w, nullptr) << c->Name();
    return w;
  }

 private:
  std::unique_ptr<qtview::Session> session_;
};

// The whole application under the view, in a folder of its own (its files go there);
// stopped after each test.
class AppUnderViewTest : public QtViewTest {
 protected:
  void SetUp() override;
  void TearDown() override;

 private:
  QTemporaryDir folder_;
  QString oldFolder_;
};

}  // namespace qtviewtest
