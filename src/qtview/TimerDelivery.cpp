#include "qtview/TimerDelivery.h"

#include <QTimer>
#include <algorithm>

#include "qtview/View.h"
#include "toolkit/Controls.h"

namespace qtview {

[[gnu::hot]] void TimerDelivery::Deliver(toolkit::Timer* timer, QObject* shownBy, QTimer* source) {
  // A handler that restarted its own QTimer (a new interval) and then opened a box: Qt
  // delivers the restarted QTimer in the box's loop, and the box delivers it already.
  if (source == shownBy && !redelivering_.empty() && RedeliveredFurtherOut(timer)) return;
  // Not read back into its QTimer afterwards, as a person's action is: whatever the
  // handler changes in the timer reaches the QTimer through the change itself, and the
  // 5 ms tick is the most frequent event there is. Nor looked up in the view: the caller
  // knows that `shownBy` still shows `timer` (a timer's own QTimer is stopped when the
  // timer goes, and a box's QTimer asks the view), and the lookup, cold at every tick,
  // cost more than the rest of the delivery.
  // A timer with no interval does not run, as in the original library.
  if (!timer->Enabled() || timer->Interval() <= 0) return;
  const Source delivering{timer, source};
  view_.Guarded([this, &delivering] {
    {
      busy_.push_back(delivering);
      ++delivering_;
      // Released on every way out of the handler.
      struct Release {
        TimerDelivery& d;
        ~Release() {
          d.busy_.pop_back();
          --d.delivering_;
        }
      } release{*this};
      delivering.timer->Tick();
    }
    if (delivering_ == 0) view_.RefreshDeferred();
  });
}

bool TimerDelivery::Busy(const QTimer* source) const {
  return std::any_of(busy_.begin(), busy_.end(),
                     [&](const Source& b) { return b.source == source; });
}

bool TimerDelivery::RedeliveredFurtherOut(const toolkit::Timer* timer) const {
  return std::any_of(redelivering_.begin(), redelivering_.end(),
                     [&](const Source& r) { return r.timer == timer && !Busy(r.source); });
}

TimerDelivery::DuringBox::DuringBox(TimerDelivery& delivery)
    : delivery_(delivery), delivering_(delivery.delivering_) {
  // The box opens over the window as its handler left it so far; while it is open, the
  // events its loop delivers refresh as they end, and a person's actions at once.
  delivery_.view_.RefreshDeferredNow();
  delivery_.delivering_ = 0;
  std::vector<toolkit::Timer*> done;
  // A copy: the handlers that run in the box's loop change the list.
  const std::vector<Source> busy = delivery_.busy_;
  for (const Source& b : busy) {
    toolkit::Timer* timer = b.timer;
    if (std::find(done.begin(), done.end(), timer) != done.end()) continue;
    done.push_back(timer);
    if (delivery_.RedeliveredFurtherOut(timer)) continue;
    QObject* shownBy = delivery_.view_.ObjectOf(timer);
    if (!shownBy) continue;
    auto qtimer = std::make_unique<QTimer>();
    qtimer->setTimerType(Qt::PreciseTimer);
    qtimer->setInterval(std::max(1, timer->Interval()));
    QTimer* source = qtimer.get();
    TimerDelivery* d = &delivery_;
    QObject::connect(source, &QTimer::timeout, source, [d, timer, shownBy, source] {
      if (!d->view_.Shows(timer, shownBy)) return;
      // The handler may change the interval while the box is open.
      const int interval = std::max(1, timer->Interval());
      if (source->interval() != interval) source->setInterval(interval);
      d->Deliver(timer, shownBy, source);
    });
    delivery_.redelivering_.push_back({timer, source});
    source->start();
    timers_.push_back(std::move(qtimer));
  }
}

TimerDelivery::DuringBox::~DuringBox() {
  delivery_.delivering_ = delivering_;
  auto& list = delivery_.redelivering_;
  for (const auto& qtimer : timers_)
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Source& r) { return r.source == qtimer.get(); }),
               list.end());
}

}  // namespace qtview
