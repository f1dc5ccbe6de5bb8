// A timer: one precise QTimer, with no Qt parent (the view deletes it). Its events go
// through the view's TimerDelivery.
#include <QTimer>
#include <QTimerEvent>
#include <algorithm>

#include "qtview/Kinds.h"
#include "qtview/View.h"
#include "toolkit/Controls.h"

namespace qtview {
namespace {

// Hands its own events straight to the delivery, not through its timeout signal: at
// 200 events a second the signal's activation (its connection list and slot object,
// cold at every tick) is a layer the tick does without. A box that the handler opens
// delivers the timer's events again itself. The view stops this QTimer when the timer
// goes, so each of its events is the timer's.
class TimerObject final : public QTimer {
 public:
  TimerObject(View& view, toolkit::Timer& timer) : view_(view), timer_(timer) {
    setTimerType(Qt::PreciseTimer);
  }

 protected:
  [[gnu::hot]] void timerEvent(QTimerEvent* event) override {
    if (event->timerId() != timerId()) return QTimer::timerEvent(event);
    view_.Timers().Deliver(&timer_, this, this);
  }

 private:
  View& view_;
  toolkit::Timer& timer_;
};

QObject* Create(View& view, toolkit::Control& control) {
  return new TimerObject(view, static_cast<toolkit::Timer&>(control));
}

void Refresh(View&, toolkit::Control& control, QObject& object) {
  auto& timer = static_cast<toolkit::Timer&>(control);
  auto& qtimer = static_cast<QTimer&>(object);
  const int interval = std::max(0, timer.Interval());
  if (qtimer.interval() != interval) qtimer.setInterval(interval);
  // A timer with no interval does not run, as in the original library.
  const bool run = timer.Enabled() && interval > 0;
  if (run && !qtimer.isActive()) qtimer.start();
  if (!run && qtimer.isActive()) qtimer.stop();
}

}  // namespace

const KindView kTimerView{Create, Refresh};

}  // namespace qtview
