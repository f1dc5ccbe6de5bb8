// The program's QApplication hands a QTimer's events past the gesture manager: they
// must still pass every event filter on their way, and a widget's timer is untouched.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <QTimerEvent>
#include <QWidget>

#include "QtViewHelpers.h"
#include "qtview/QtApplication.h"

namespace qtviewtest {
namespace {

// Counts the timer events of `watched`, swallowing them when told to.
class TimerEventFilter : public QObject {
 public:
  explicit TimerEventFilter(QObject* watched) : watched_(watched) {}
  int seen = 0;
  bool swallow = false;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (object != watched_ || event->type() != QEvent::Timer) return false;
    ++seen;
    return swallow;
  }

 private:
  QObject* watched_;
};

class CountingWidget : public QWidget {
 public:
  int ticks = 0;

 protected:
  void timerEvent(QTimerEvent*) override { ++ticks; }
};

TEST(QtApplicationTest, TimerEventsStillPassTheApplicationsAndTheTimersFilters) {
  ASSERT_NE(dynamic_cast<qtview::QtApplication*>(QCoreApplication::instance()), nullptr);
  QTimer timer;
  timer.setInterval(1);
  int fired = 0;
  QObject::connect(&timer, &QTimer::timeout, [&fired] { ++fired; });
  TimerEventFilter applicationFilter(&timer);
  QCoreApplication::instance()->installEventFilter(&applicationFilter);
  TimerEventFilter ownFilter(&timer);
  ownFilter.swallow = true;
  timer.installEventFilter(&ownFilter);
  timer.start();

  // The timer's own filter takes every event: the timer never fires.
  ASSERT_TRUE(RunUntil([&] { return ownFilter.seen >= 3; }, 5000));
  EXPECT_GE(applicationFilter.seen, ownFilter.seen);
  EXPECT_EQ(fired, 0);

  timer.removeEventFilter(&ownFilter);
  ASSERT_TRUE(RunUntil([&] { return fired >= 3; }, 5000));
  QCoreApplication::instance()->removeEventFilter(&applicationFilter);
}

TEST(QtApplicationTest, AWidgetsTimerStillReachesIt) {
  CountingWidget widget;
  TimerEventFilter filter(&widget);
  widget.installEventFilter(&filter);
  widget.startTimer(1);
  ASSERT_TRUE(RunUntil([&] { return widget.ticks >= 3; }, 5000));
  EXPECT_GE(filter.seen, widget.ticks);
}

}  // namespace
}  // namespace qtviewtest
