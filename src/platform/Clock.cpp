/*
 * Supplies the program's time source: GetClock returns the installed clock, or the built-in system
 * clock when none is installed. Local-time helpers convert through localtime_r in the C library's
 * zone. ReloadTimeZone bumps a generation counter and re-reads TZ. ManualClock keeps its
 * milliseconds with atomic builtins so it can be set and read from any thread.
 */
#include "platform/Clock.h"

#include <atomic>
#include <cstdlib>

namespace platform {
namespace {

class SystemClock : public Clock {
 public:
  int64_t UtcMilliseconds() override { return detail::SystemUtcMilliseconds(); }
};

SystemClock gSystemClock;

}  // namespace

namespace detail {
std::atomic<Clock*> gInstalledClock{nullptr};
}  // namespace detail

void SetClock(Clock* clock) {
  detail::gInstalledClock.store(clock);
}

Clock& GetClock() {
  Clock* c = detail::gInstalledClock.load();
  return c ? *c : gSystemClock;
}

bool LocalTime(int64_t utcSeconds, std::tm* out) {
  std::time_t t = static_cast<std::time_t>(utcSeconds);
  // The conversion goes into a temporary, so `out` is written only on success.
  std::tm tmp{};
  if (localtime_r(&t, &tmp) == nullptr) return false;
  *out = tmp;
  return true;
}

int64_t LocalOffsetSeconds(int64_t utcSeconds) {
  std::tm tmp{};
  // On a failed conversion the offset is 0, so LocalWallSeconds then returns the UTC seconds
  // unchanged.
  if (!LocalTime(utcSeconds, &tmp)) return 0;
  return tmp.tm_gmtoff;
}

namespace {
std::atomic<unsigned> gZoneGeneration{0};
}  // namespace

unsigned TimeZoneGeneration() {
  return gZoneGeneration.load();
}

void ReloadTimeZone() {
  // The generation is bumped before tzset. A reader that sees the new number may convert once more
  // in the old zone.
  ++gZoneGeneration;
  tzset();
}

int64_t ManualClock::UtcMilliseconds() {
  return __atomic_load_n(&ms_, __ATOMIC_SEQ_CST);
}
void ManualClock::Set(int64_t utcMs) {
  __atomic_store_n(&ms_, utcMs, __ATOMIC_SEQ_CST);
}
void ManualClock::Advance(int64_t ms) {
  __atomic_fetch_add(&ms_, ms, __ATOMIC_SEQ_CST);
}

}  // namespace platform
