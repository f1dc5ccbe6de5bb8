// How the timers' events reach their handlers. Each toolkit Timer has one precise
// QTimer, which hands its events to Deliver itself. Qt does not deliver a QTimer's event
// again while it is being handled, but the program relies on a timer ticking again while
// a box that its own handler opened is open: a box's loop runs, for each timer whose
// event is being delivered, a second precise QTimer that delivers it again at its
// interval, stopped when the box closes.
#pragma once

#include <QPointer>
#include <memory>
#include <vector>

class QObject;
class QTimer;

namespace toolkit {
class Timer;
}

namespace qtview {

class View;

class TimerDelivery {
 public:
  explicit TimerDelivery(View& view) : view_(view) {}
  TimerDelivery(const TimerDelivery&) = delete;
  TimerDelivery& operator=(const TimerDelivery&) = delete;

  // One event of `timer`, shown by `shownBy` (its QTimer), delivered by `source` (that
  // QTimer or a box's): its Tick while it is enabled, with `source` marked busy meanwhile.
  // The caller makes sure that `shownBy` still shows `timer`. As the outermost event
  // under way ends, the view refreshes what it left to the end (View::RefreshDeferred).
  void Deliver(toolkit::Timer* timer, QObject* shownBy, QTimer* source);
  // True while a timer's event is being delivered, outside any box opened since it
  // began.
  bool Delivering() const { return delivering_ > 0; }

  // Alive around a box's or dialog's own loop: redelivers the timers whose events are
  // being delivered (one of their handlers opened the box), unless a box further out
  // already does and is free to.
  class DuringBox {
   public:
    explicit DuringBox(TimerDelivery& delivery);
    ~DuringBox();
    DuringBox(const DuringBox&) = delete;
    DuringBox& operator=(const DuringBox&) = delete;

   private:
    TimerDelivery& delivery_;
    std::vector<std::unique_ptr<QTimer>> timers_;
    int delivering_;  // the events under way when the box opened
  };

 private:
  struct Source {
    toolkit::Timer* timer;
    QTimer* source;
  };
  bool Busy(const QTimer* source) const;
  bool RedeliveredFurtherOut(const toolkit::Timer* timer) const;

  View& view_;
  std::vector<Source> busy_;          // events being delivered, outermost first
  std::vector<Source> redelivering_;  // the QTimers of the boxes open
  int delivering_ = 0;                // events under way since the innermost box opened
};

}  // namespace qtview
