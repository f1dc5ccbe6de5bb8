// A timer: one precise QTimer, with no Qt parent (the view deletes it). Its events go
// through the view's TimerDelivery.
#include <QTimer>
#include <algorithm>

#include "qtview/Kinds.h"
#include "qtview/View.h"
#include "toolkit/Controls.h"

namespace qtview {
namespace {

QObject* Create(View& view, toolkit::Control& control) {
  auto* qtimer = new QTimer;
  qtimer->setTimerType(Qt::PreciseTimer);
  auto* t = static_cast<toolkit::Timer*>(&control);
  // Direct: a box that the handler opens delivers the timer's events again itself. The
  // view stops this QTimer when the timer goes, so each of its events is the timer's.
  QObject::connect(qtimer, &QTimer::timeout, qtimer,
                   [&view, t, qtimer] { view.Timers().Deliver(t, qtimer, qtimer); });
  return qtimer;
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
