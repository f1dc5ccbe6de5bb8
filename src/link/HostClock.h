// The host clock: read on every 5 ms tick; UTC and local seconds, and once per new
// second the broken-down local date and time that file names and roll-over use.
#pragma once

#include <cstdint>

namespace kvlink {

struct HostDateTimeRecord {
  int32_t hour = 0, minute = 0, second = -1;  // -1: the first update fills everything
  int32_t day = 0, month = 0, year = 0, dayOfYear = 0;
};

// Times are 64-bit inside; the wire takes their low 32 bits.
struct HostClockState {
  int64_t HostUtcSeconds = 0;
  int64_t HostLocalSeconds = 0;
  int32_t HostDstFlag = 0;
  // Seconds east of UTC in force at the last update (the C library's tm_gmtoff).
  int64_t HostUtcOffset = 0;
  HostDateTimeRecord HostDateTime;
  // Set to 2 by each shown status record; counted down once per new host second.
  int32_t LoggerClockFreshness = 0;
  // The second last broken down, and the time zone it was broken down in: the offset
  // and daylight state change only between seconds, so the 5 ms ticks within one
  // second need no second conversion.
  int64_t ConvertedSecond = INT64_MIN;
  unsigned ConvertedZone = 0;
};
extern HostClockState HostClock;

// Reads the clock into the values above. Returns true when a new second began
// (HostDateTime was refreshed).
bool UpdateHostClockValues();

void ResetHostClock();

}  // namespace kvlink
