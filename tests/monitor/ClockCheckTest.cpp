/*
 * Tests CheckLoggerClock, which takes the logger's local seconds back to UTC with the host offset,
 * measures drift against host UTC, and decides whether to show the drift and set the logger clock;
 * DriftText formats the shown drift.
 */
#include <gtest/gtest.h>

#include "monitor/ClockCheck.h"

namespace {

using monitor::CheckLoggerClock;
using monitor::ClockCheckInput;

constexpr int64_t kHost = 1175781789;  // 2007-04-05 14:03:09 UTC

// The logger's time is given in UTC and turned into local seconds by adding the offset, the
// reverse of what the check does.
ClockCheckInput At(int64_t loggerUtc, bool now = false, bool automatic = false,
                   int64_t offset = 0) {
  ClockCheckInput in;
  in.LoggerLocalSeconds = loggerUtc + offset;
  in.HostUtcOffset = offset;
  in.HostUtcSeconds = kHost;
  in.UpdateNowAsked = now;
  in.AutoUpdateOn = automatic;
  return in;
}

TEST(ClockCheck, DriftShownAndSetByHowFarApartTheClocksStand) {
  struct Case {
    int64_t loggerMinusHost;
    bool now, automatic;
    bool showDrift, setClock;
    const char* text;  // the drift label's text when shown
  } cases[] = {
      {0, false, false, false, false, ""},
      {4, false, true, false, false, ""},
      {-4, false, true, false, false, ""},
      // 5 s apart is shown but not yet corrected.
      {5, false, true, true, false, "Drift:  00:00:05 Fast "},
      {-5, false, true, true, false, "Drift:  00:00:05 Slow "},
      {6, false, true, true, true, "Drift:  00:00:06 Fast "},
      {-6, false, true, true, true, "Drift:  00:00:06 Slow "},
      // Without automatic updates a drift is only shown.
      {-3725, false, false, true, false, "Drift:  01:02:05 Slow "},
      // "Update Time Now" sets the clock whatever the drift.
      {0, true, false, false, true, ""},
      {100 * 3600, true, true, true, true, "Drift:  100:00:00 Fast "},
  };
  // Drift under 5 s is neither shown nor set; 5 s is shown only; 6 s or more is also set when
  // automatic updates are on; "Update Time Now" sets at any drift. Hours are not cut to two
  // digits, e.g. 100:00:00.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loggerMinusHost);
    const auto check = CheckLoggerClock(At(kHost + c.loggerMinusHost, c.now, c.automatic));
    EXPECT_EQ(check.LoggerUtcSeconds, kHost + c.loggerMinusHost);
    EXPECT_EQ(check.ShowDrift, c.showDrift);
    EXPECT_EQ(check.SetLoggerClock, c.setClock);
    if (c.showDrift) {
      EXPECT_EQ(monitor::DriftText(check), c.text);
    }
  }
}

TEST(ClockCheck, TheLoggersLocalClockIsReadBackWithTheHostsOffset) {
  // Two hours east of UTC: the logger's local 16:03:09 is the host's 14:03:09 UTC.
  const auto check = CheckLoggerClock(At(kHost, false, true, 7200));
  EXPECT_EQ(check.LoggerUtcSeconds, kHost);
  EXPECT_EQ(check.DriftSeconds, 0);
  EXPECT_FALSE(check.SetLoggerClock);
}

TEST(ClockCheck, AClockFarOutsideThirtyTwoBitsDoesNotOverflow) {
  ClockCheckInput in = At(0, false, true);
  in.LoggerLocalSeconds = INT32_MIN;
  in.HostUtcOffset = 14 * 3600;
  // INT32_MIN less 14 hours lies below the 32-bit range, so the drift comes out positive and whole
  // only if worked in 64 bits; the logger is then slow and set.
  const auto check = CheckLoggerClock(in);
  EXPECT_EQ(check.DriftSeconds, kHost - (int64_t{INT32_MIN} - 14 * 3600));
  EXPECT_FALSE(check.LoggerFast);
  EXPECT_TRUE(check.SetLoggerClock);
}

}  // namespace
