// The decision that each shown status record makes about the logger's clock: how far it
// stands from the host's, whether the drift is shown, and whether the host sets it.
// Pure: it reads no window and no module state, so it is tested as a table.
#pragma once

#include <cstdint>
#include <string>

namespace monitor {

struct ClockCheckInput {
  int64_t LoggerLocalSeconds = 0;  // the status record's clock: the PC's local wall-clock
  int64_t HostUtcOffset = 0;       // local minus UTC, as the last host clock update left it
  int64_t HostUtcSeconds = 0;      // the host clock after this tick's update
  bool UpdateNowAsked = false;     // "Update Time Now" waits for the next status
  bool AutoUpdateOn = false;       // automatic clock updates
};

struct ClockCheck {
  int64_t LoggerUtcSeconds = 0;  // the logger's clock read back as UTC
  int64_t DriftSeconds = 0;      // how far apart the two clocks stand, never negative
  bool LoggerFast = false;       // the logger's clock is ahead of the host's
  bool ShowDrift = false;        // the drift label is shown from 5 s apart
  bool SetLoggerClock = false;   // the host sends it its clock
};

ClockCheck CheckLoggerClock(const ClockCheckInput& in);

// "Drift:  hh:mm:ss Fast " or "... Slow ".
std::string DriftText(const ClockCheck& check);

}  // namespace monitor
