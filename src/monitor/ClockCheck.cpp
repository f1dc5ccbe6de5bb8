/*
 * Turns a status record's local logger clock into UTC and measures how far it is from the host
 * clock. From that it decides whether the drift is shown and whether the host sets the logger's
 * clock; DriftText formats that drift.
 */
#include "monitor/ClockCheck.h"

#include <cstdlib>

#include "platform/Format.h"

namespace monitor {

ClockCheck CheckLoggerClock(const ClockCheckInput& in) {
  ClockCheck c;
  // Local minus offset gives UTC. For example, local 7200 with offset 3600 reads back as 3600.
  c.LoggerUtcSeconds = in.LoggerLocalSeconds - in.HostUtcOffset;
  const int64_t host = in.HostUtcSeconds, logger = c.LoggerUtcSeconds;
  c.DriftSeconds = std::llabs(host - logger);
  c.LoggerFast = logger > host;
  c.ShowDrift = c.DriftSeconds >= 5;
  // Exactly 5 s apart shows the drift but is not yet corrected automatically.
  const bool drifted = host - 5 > logger || host + 5 < logger;
  c.SetLoggerClock = in.UpdateNowAsked || (in.AutoUpdateOn && drifted);
  return c;
}

std::string DriftText(const ClockCheck& check) {
  const int64_t d = check.DriftSeconds;
  return platform::Format(
      check.LoggerFast ? "Drift:  %02ld:%02ld:%02ld Fast " : "Drift:  %02ld:%02ld:%02ld Slow ",
      static_cast<long>(d / 3600), static_cast<long>((d % 3600) / 60), static_cast<long>(d % 60));
}

}  // namespace monitor
