#include "link/HostClock.h"

#include <cstdint>
#include <ctime>

#include "platform/Clock.h"

namespace kvlink {

HostClockState HostClock;

[[gnu::hot]] bool UpdateHostClockValues() {
  auto& c = HostClock;
  c.HostUtcSeconds = platform::UtcSeconds();
  if (c.HostUtcSeconds == c.ConvertedSecond && platform::TimeZoneGeneration() == c.ConvertedZone) {
    c.HostLocalSeconds = c.HostUtcSeconds + c.HostUtcOffset;
    return false;
  }
  std::tm local{};
  if (!platform::LocalTime(c.HostUtcSeconds, &local)) {
    // An instant the C library cannot break down: keep the last offset.
    c.HostLocalSeconds = c.HostUtcSeconds + c.HostUtcOffset;
    return false;
  }
  // tm_gmtoff includes the daylight shift: the same number as "minus the zone's
  // offset west, plus an hour in summer" wherever the shift is one hour, and right
  // in the zones where it is not.
  c.HostUtcOffset = local.tm_gmtoff;
  c.HostDstFlag = local.tm_isdst > 0 ? 1 : 0;
  c.HostLocalSeconds = c.HostUtcSeconds + c.HostUtcOffset;
  c.ConvertedSecond = c.HostUtcSeconds;
  c.ConvertedZone = platform::TimeZoneGeneration();

  if (local.tm_sec == c.HostDateTime.second) return false;
  c.HostDateTime.hour = local.tm_hour;
  c.HostDateTime.minute = local.tm_min;
  c.HostDateTime.second = local.tm_sec;
  c.HostDateTime.day = local.tm_mday;
  c.HostDateTime.month = local.tm_mon + 1;
  c.HostDateTime.year = local.tm_year >= 100 ? local.tm_year - 100 : local.tm_year;
  c.HostDateTime.dayOfYear = local.tm_yday + 1;
  return true;
}

void ResetHostClock() {
  HostClock = {};
}

}  // namespace kvlink
