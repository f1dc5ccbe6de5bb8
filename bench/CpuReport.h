// What an idle program costs: the process's CPU time (all threads)
// against wall time, from the event loop's first turn for a given time, printed as one
// line that idle_cost.sh reads. Start-up is left out: only the steady state counts.
#pragma once

#include <time.h>

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

namespace bench {

class CpuReport {
 public:
  // Once the event loop runs: starts measuring and ends the loop `seconds` later.
  // `alongside` (true at the start, false at the end) starts and stops what the caller
  // measures over the same time.
  void RunFor(int seconds, std::function<void(bool start)> alongside = {}) {
    QTimer::singleShot(0, [this, seconds, alongside = std::move(alongside)] {
      Start();
      if (alongside) alongside(true);
      QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, [this, alongside] {
        Stop();
        if (alongside) alongside(false);
        QCoreApplication::exit(0);
      });
    });
  }
  void Start() {
    cpu0_ = CpuMs();
    wall0_ = Steady::now();
  }
  void Stop() {
    stopped_ = true;
    cpuMs_ = CpuMs() - cpu0_;
    wallMs_ = std::chrono::duration<double, std::milli>(Steady::now() - wall0_).count();
  }
  // "cpu_ms=... wall_ms=..." and the caller's own fields; a loop that ended early counts
  // until now.
  void Print(const std::string& extra) {
    if (!stopped_) Stop();
    std::printf("cpu_ms=%.1f wall_ms=%.1f %s\n", cpuMs_, wallMs_, extra.c_str());
    std::fflush(stdout);
  }

 private:
  using Steady = std::chrono::steady_clock;
  // The scheduler's own count of the time the process ran, to the nanosecond.
  // getrusage splits it into user and system time by sampling at the kernel's tick, and
  // a process that wakes every 5 ms beats with that tick: its figures jumped by a factor
  // of two from run to run.
  static double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
  }

  bool stopped_ = false;
  double cpu0_ = 0;
  double cpuMs_ = 0;
  double wallMs_ = 0;
  Steady::time_point wall0_;
};

// The run's length in seconds from argv[1]; 0 when missing or not a positive number.
inline int SecondsArg(int argc, char** argv) {
  if (argc < 2) return 0;
  char* end = nullptr;
  long s = std::strtol(argv[1], &end, 10);
  return end != argv[1] && *end == '\0' && s > 0 && s <= 86400 ? static_cast<int>(s) : 0;
}

}  // namespace bench
