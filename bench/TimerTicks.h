// The main window's 5 ms timer event timed from inside the running program: each
// event's handler is timed into a TickTimes while measuring, and counted. A bench
// that looks at each tick (what it delivered) passes `after`, run after the handler
// and outside the time.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "TickTimes.h"
#include "toolkit/Toolkit.h"

namespace bench {

class TimerTicks {
 public:
  explicit TimerTicks(toolkit::Timer* timer, std::function<void()> after = {}) {
    timer->OnTimer = [this, handler = timer->OnTimer,
                      after = std::move(after)](toolkit::Control* sender) {
      const auto start = TickTimes::Clock::now();
      handler(sender);
      if (measuring_) times_.Add(TickTimes::Clock::now() - start);
      if (after) after();
    };
  }
  TimerTicks(const TimerTicks&) = delete;
  TimerTicks& operator=(const TimerTicks&) = delete;

  void Start() { measuring_ = true; }
  void Stop() { measuring_ = false; }
  const TickTimes& Times() const { return times_; }

  // "ticks=N tick_p50_us=... tick_p99_us=... tick_max_us=..." of the measured ticks,
  // each name after `prefix`.
  std::string Fields(const std::string& prefix = "") const {
    const char* p = prefix.c_str();
    char text[256];
    std::snprintf(
        text, sizeof text, "%sticks=%llu %stick_p50_us=%.1f %stick_p99_us=%.1f %stick_max_us=%.1f",
        p, static_cast<unsigned long long>(times_.Count()), p, times_.Quantile(0.50) / 1000.0, p,
        times_.Quantile(0.99) / 1000.0, p, times_.MaxNs() / 1000.0);
    return text;
  }

 private:
  bool measuring_ = false;
  TickTimes times_;
};

}  // namespace bench
