// The one source of time for the program. Production reads the system clock;
// tests install a clock of their own and set TZ to pick a zone.
#pragma once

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

inline int64_t UtcMilliseconds() {
  return GetClock().UtcMilliseconds();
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
