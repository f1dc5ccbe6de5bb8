/*
 * Tests the host clock snapshot against a manual clock and a chosen TZ: the broken-down local date
 * and time with a two-digit year and a 1-based day of the year, the report of whether a new second
 * has begun, and local seconds with their daylight flag across several zones.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include "link/HostClock.h"
#include "platform/Clock.h"

namespace {

class HostClockTest : public ::testing::Test {
 protected:
  // Each test starts with no previous snapshot, so its first update reports a change.
  void SetUp() override {
    kvlink::ResetHostClock();
    platform::SetClock(&clock);
  }
  // TZ is unset and reloaded so a zone chosen here does not carry into later tests.
  void TearDown() override {
    platform::SetClock(nullptr);
    unsetenv("TZ");
    platform::ReloadTimeZone();
  }
  void Zone(const char* tz) {
    setenv("TZ", tz, 1);
    platform::ReloadTimeZone();
  }
  platform::ManualClock clock;
};

TEST_F(HostClockTest, BrokenDownLocalTime) {
  Zone("UTC");
  // 2007 gives year 7; April 5 is day 31+28+31+5 = 95.
  clock.Set(1175781789000);  // 2007-04-05 14:03:09
  EXPECT_TRUE(kvlink::UpdateHostClockValues());
  const auto& t = kvlink::HostClock.HostDateTime;
  EXPECT_EQ(t.month, 4);
  EXPECT_EQ(t.day, 5);
  EXPECT_EQ(t.year, 7);
  EXPECT_EQ(t.hour, 14);
  EXPECT_EQ(t.minute, 3);
  EXPECT_EQ(t.second, 9);
  EXPECT_EQ(t.dayOfYear, 95);

  clock.Set(946684800000);  // 2000-01-01
  kvlink::UpdateHostClockValues();
  EXPECT_EQ(kvlink::HostClock.HostDateTime.year, 0);
  clock.Set(946684799000);  // 1999-12-31 23:59:59
  kvlink::UpdateHostClockValues();
  EXPECT_EQ(kvlink::HostClock.HostDateTime.year, 99);
  // The 365 for December 31 of a non-leap year confirms that day counting starts at 1.
  EXPECT_EQ(kvlink::HostClock.HostDateTime.dayOfYear, 365);
}

TEST_F(HostClockTest, TicksWithinOneSecondRefreshOnlyTheSeconds) {
  Zone("UTC");
  clock.Set(1175781789000);
  EXPECT_TRUE(kvlink::UpdateHostClockValues());
  // From 789.000 s, five steps of 150 ms reach 789.750 s, still the same second, so each update
  // returns false; 300 ms more reaches 790.050 s and second 10.
  for (int i = 0; i < 5; ++i) {
    clock.Advance(150);
    EXPECT_FALSE(kvlink::UpdateHostClockValues());
  }
  clock.Advance(300);
  EXPECT_TRUE(kvlink::UpdateHostClockValues());
  EXPECT_EQ(kvlink::HostClock.HostDateTime.second, 10);
}

TEST_F(HostClockTest, LocalSecondsFollowTheZoneAndDaylightTime) {
  struct Case {
    const char* tz;
    int64_t utc;
    int64_t offset;
    int dst;
  } cases[] = {
      {"UTC", 1175781789, 0, 0},
      {"America/New_York", 1184000000, -4 * 3600, 1},  // July 2007: daylight time
      {"America/New_York", 1170000000, -5 * 3600, 0},  // January 2007
      {"Europe/Berlin", 1184000000, 2 * 3600, 1},
      {"Asia/Kolkata", 1184000000, 5 * 3600 + 1800, 0},
      {"Australia/Lord_Howe", 1170000000, 11 * 3600, 1},  // a half-hour shift
  };
  for (const Case& c : cases) {
    Zone(c.tz);
    clock.Set(c.utc * 1000);
    kvlink::UpdateHostClockValues();
    // Local seconds are UTC seconds plus the zone's offset at that instant, daylight shift
    // included: for Lord Howe in January this is 11 h, and for Kolkata, with no daylight time, 5.5
    // h.
    EXPECT_EQ(kvlink::HostClock.HostLocalSeconds, c.utc + c.offset) << c.tz;
    EXPECT_EQ(kvlink::HostClock.HostDstFlag, c.dst) << c.tz;
  }
}

}  // namespace
