// The one source of time for the program. Production reads the system clock;
// tests install a clock of their own and set TZ to pick a zone.
#pragma once

#include <time.h>

#include <atomic>
#include <cstdint>
#include <ctime>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since 1970-01-01 00:00 UTC.
  virtual int64_t UtcMilliseconds() = 0;
};

// Installs a clock (nullptr restores the system clock). The clock must outlive its use.
void SetClock(Clock* clock);
Clock& GetClock();

namespace detail {
extern std::atomic<Clock*> gInstalledClock;  // nullptr: the system clock

inline int64_t SystemUtcMilliseconds() {
  struct timespec now;
  ::clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}
}  // namespace detail

// The system clock is read in place, without a call through the interface: the 5 ms
// tick reads the time twice, and each call out of line was a cold function of its own.
inline int64_t UtcMilliseconds() {
  if (Clock* installed = detail::gInstalledClock.load(std::memory_order_acquire))
    return installed->UtcMilliseconds();
  return detail::SystemUtcMilliseconds();
}
inline int64_t UtcSeconds() {
  int64_t ms = UtcMilliseconds();
  return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

// Broken-down local time of the C library's zone (TZ when set). False when the
// value cannot be represented (localtime_r failed); `out` is then untouched.
bool LocalTime(int64_t utcSeconds, std::tm* out);

// Seconds east of UTC in force at that instant (tm_gmtoff), daylight shift included.
// 0 when the instant cannot be converted.
int64_t LocalOffsetSeconds(int64_t utcSeconds);

// Local wall-clock seconds since 1970 for a UTC instant: what the logger keeps.
inline int64_t LocalWallSeconds(int64_t utcSeconds) {
  return utcSeconds + LocalOffsetSeconds(utcSeconds);
}

// Re-reads TZ after a test or a person changed it.
void ReloadTimeZone();
// Counts the reloads: a cached conversion is stale once it changes.
unsigned TimeZoneGeneration();

// A settable clock for tests and the simulator: thread-safe.
class ManualClock : public Clock {
 public:
  explicit ManualClock(int64_t utcMs = 0) : ms_(utcMs) {}
  int64_t UtcMilliseconds() override;
  void Set(int64_t utcMs);
  void Advance(int64_t ms);

 private:
  int64_t ms_;  // accessed atomically
};

}  // namespace platform
