#include "link/HostClock.h"

#include <cstdint>
#include <ctime>

#include "platform/Clock.h"

namespace kvlink {

int64_t HostUtcSeconds = 0;
int64_t HostLocalSeconds = 0;
int32_t HostDstFlag = 0;
int64_t HostUtcOffset = 0;
HostDateTimeRecord HostDateTime;
int32_t LoggerClockFreshness = 0;

namespace {
// The second last broken down: the offset and daylight state change only between seconds,
// so the 5 ms ticks within one second need no second conversion.
int64_t gConvertedSecond = INT64_MIN;
unsigned gConvertedZone = 0;
}  // namespace

bool UpdateHostClockValues() {
  HostUtcSeconds = platform::UtcSeconds();
  if (HostUtcSeconds == gConvertedSecond && platform::TimeZoneGeneration() == gConvertedZone) {
    HostLocalSeconds = HostUtcSeconds + HostUtcOffset;
    return false;
  }
  std::tm local{};
  if (!platform::LocalTime(HostUtcSeconds, &local)) {
    // An instant the C library cannot break down: keep the last offset.
    HostLocalSeconds = HostUtcSeconds + HostUtcOffset;
    return false;
  }
  // tm_gmtoff includes the daylight shift: the same number as "minus the zone's
  // offset west, plus an hour in summer" wherever the shift is one hour, and right
  // in the zones where it is not.
  HostUtcOffset = local.tm_gmtoff;
  HostDstFlag = local.tm_isdst > 0 ? 1 : 0;
  HostLocalSeconds = HostUtcSeconds + HostUtcOffset;
  gConvertedSecond = HostUtcSeconds;
  gConvertedZone = platform::TimeZoneGeneration();

  if (local.tm_sec == HostDateTime.second) return false;
  HostDateTime.hour = local.tm_hour;
  HostDateTime.minute = local.tm_min;
  HostDateTime.second = local.tm_sec;
  HostDateTime.day = local.tm_mday;
  HostDateTime.month = local.tm_mon + 1;
  HostDateTime.year = local.tm_year >= 100 ? local.tm_year - 100 : local.tm_year;
  HostDateTime.dayOfYear = local.tm_yday + 1;
  return true;
}

void ResetHostClock() {
  gConvertedSecond = INT64_MIN;
  HostUtcSeconds = HostLocalSeconds = 0;
  HostDstFlag = 0;
  HostUtcOffset = 0;
  HostDateTime = HostDateTimeRecord{};
  LoggerClockFreshness = 0;
}

}  // namespace kvlink
