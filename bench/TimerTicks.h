// The main window's 5 ms timer event timed from inside the running program: each
// event's handler is timed into a TickTimes while measuring, and counted. A bench
// that looks at each tick (what it delivered) passes `after`, run after the handler
// and outside the time. What the view does once the handler has returned (the memos it
// refreshes as the event ends) is in the time when the bench names it (TimeWith).
// The times are wall times, which hold the process being put off the processor too;
// with CountCpu each tick's processor time of the thread is kept beside them (two
// system calls a tick more), the program's own time whatever else runs.
#pragma once

#include <time.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include "TickTimes.h"
#include "toolkit/Toolkit.h"

namespace bench {

class TimerTicks {
 public:
  explicit TimerTicks(toolkit::Timer* timer, std::function<void()> after = {}) {
    timer->OnTimer = [this, handler = timer->OnTimer,
                      after = std::move(after)](toolkit::Control* sender) {
      const bool cpu = measuring_ && countCpu_;
      const auto cpuStart = cpu ? ThreadCpu() : TickTimes::Clock::duration{};
      const auto start = TickTimes::Clock::now();
      handler(sender);
      if (end_) end_();
      if (measuring_) times_.Add(TickTimes::Clock::now() - start);
      if (cpu) cpuTimes_.Add(ThreadCpu() - cpuStart);
      if (after) after();
    };
  }
  TimerTicks(const TimerTicks&) = delete;
  TimerTicks& operator=(const TimerTicks&) = delete;

  // `end` runs after the handler, inside the time: the view's own end of the event, run
  // there rather than after the wrapper (it then finds nothing left).
  void TimeWith(std::function<void()> end) { end_ = std::move(end); }
  void CountCpu() { countCpu_ = true; }
  void Start() { measuring_ = true; }
  void Stop() { measuring_ = false; }
  const TickTimes& Times() const { return times_; }

  // "ticks=N tick_p50_us=... tick_p99_us=... tick_max_us=..." of the measured ticks,
  // and with CountCpu "tick_cpu_p50_us=... tick_cpu_p99_us=... tick_cpu_max_us=...",
  // each name after `prefix`.
  std::string Fields(const std::string& prefix = "") const {
    const char* p = prefix.c_str();
    char text[512];
    int n = std::snprintf(
        text, sizeof text, "%sticks=%llu %stick_p50_us=%.1f %stick_p99_us=%.1f %stick_max_us=%.1f",
        p, static_cast<unsigned long long>(times_.Count()), p, times_.Quantile(0.50) / 1000.0, p,
        times_.Quantile(0.99) / 1000.0, p, times_.MaxNs() / 1000.0);
    if (countCpu_ && n > 0 && static_cast<size_t>(n) < sizeof text)
      std::snprintf(text + n, sizeof text - static_cast<size_t>(n),
                    " %stick_cpu_p50_us=%.1f %stick_cpu_p99_us=%.1f %stick_cpu_max_us=%.1f", p,
                    cpuTimes_.Quantile(0.50) / 1000.0, p, cpuTimes_.Quantile(0.99) / 1000.0, p,
                    cpuTimes_.MaxNs() / 1000.0);
    return text;
  }

 private:
  static TickTimes::Clock::duration ThreadCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::duration_cast<TickTimes::Clock::duration>(
        std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec));
  }

  bool measuring_ = false;
  bool countCpu_ = false;
  std::function<void()> end_;
  TickTimes times_;
  TickTimes cpuTimes_;
};

}  // namespace bench
