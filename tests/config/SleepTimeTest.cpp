/*
 * Tests the sleep-until parsing and planning. ScanThreeNumbers reads three separated integers,
 * ScanWakeTime and ScanWakeDate range-check them, and WakeWallSeconds turns a time and a date into
 * wall-clock seconds. PlanSleep chains these steps with a zone offset into a checked plan, and
 * SleepConfirmationText and WakeFarEnough judge the result. The cases are table-driven, and
 * SCOPED_TRACE labels each one so a failure names the input text.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "config/SleepTime.h"
#include "platform/Clock.h"

namespace {

using config::SleepCheck;

// The cases pin a scanf-like reading: optional whitespace and a sign before each number, exact
// separators, and trailing text ignored. A value outside int32 refuses the whole input rather than
// wrapping.
TEST(SleepTimeScan, ReadsAsPercentDDoes) {
  struct Case {
    const char* text;
    // nullopt marks input that must be refused; otherwise the three numbers in the order read.
    std::optional<std::array<int32_t, 3>> want;
  };
  const Case cases[] = {
      {"7:5:0", {{7, 5, 0}}},
      {"07:05:00", {{7, 5, 0}}},
      {" 7: 5:\t0", {{7, 5, 0}}},       // blanks before each number
      {"+7:-5:+0", {{7, -5, 0}}},       // signs
      {"7:5:0 and more", {{7, 5, 0}}},  // the rest is ignored
      {"7:5:0:9", {{7, 5, 0}}},
      {"7:5:00000000000000000001", {{7, 5, 1}}},
      {"2147483647:-2147483648:0", {{2147483647, -2147483648, 0}}},
      {"2147483648:0:0", std::nullopt},  // past 32 bits
      {"0:0:-2147483649", std::nullopt},
      {"0:0:99999999999999999999", std::nullopt},
      {"7 :5:0", std::nullopt},  // no blank before a separator
      {"7:5", std::nullopt},
      {"7:5:", std::nullopt},
      {"7:+ 5:0", std::nullopt},  // a sign stands right before its digits
      {"HH:MM:SS", std::nullopt},
      {"", std::nullopt},
      {"7/5/0", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Comparing optional to optional makes a wrong refusal and a wrong value fail the same check.
    EXPECT_EQ(config::ScanThreeNumbers(c.text, ':'), c.want);
  }
}

// Hours must be 0..23 and minutes and seconds 0..59; a negative part is refused here even though
// ScanThreeNumbers accepts signs.
TEST(SleepTimeScan, TimeLimits) {
  struct Case {
    const char* text;
    bool ok;
  };
  for (const Case c : {Case{"7:5:0", true}, Case{"0:0:0", true}, Case{"23:59:59", true},
                       Case{"24:00:00", false}, Case{"12:60:00", false}, Case{"12:00:60", false},
                       Case{"-1:00:00", false}, Case{"12:-1:00", false}, Case{"HH:MM:SS", false}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(config::ScanWakeTime(c.text).has_value(), c.ok);
  }
  // The table above checks only acceptance, so one accepted time is also checked field by field.
  const auto t = config::ScanWakeTime("7:5:0");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->hour, 7);
  EXPECT_EQ(t->minute, 5);
  EXPECT_EQ(t->second, 0);
}

// Per the cases, the month is 1..12 and the day 1..31 whatever the month (2/31 passes). Years
// 0..37 mean 2000 plus the year, and 2001..9999 are taken as written. 38, 1999 and 2000 are
// refused, although 0 gives 2000.
TEST(SleepTimeScan, DateLimitsAndTheYear) {
  struct Case {
    const char* text;
    int32_t year;  // 0: rejected
  };
  const Case cases[] = {
      {"6/15/07", 2007},   {"6/15/2007", 2007}, {"6/15/0", 2000}, {"6/15/37", 2037},
      {"6/15/2001", 2001}, {"6/15/9999", 9999}, {"1/1/07", 2007}, {"12/31/07", 2007},
      {"2/31/07", 2007},   {"6/15/38", 0},      {"6/15/1999", 0}, {"6/15/2000", 0},
      {"6/15/-1", 0},      {"0/15/07", 0},      {"13/15/07", 0},  {"6/0/07", 0},
      {"6/32/07", 0},      {"MM/DD/YY", 0},     {"6-15-07", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto d = config::ScanWakeDate(c.text);
    // ASSERT ends the test when acceptance disagrees, so d is never dereferenced when empty.
    ASSERT_EQ(d.has_value(), c.year != 0);
    if (d) {
      EXPECT_EQ(d->year, c.year);
    }
  }
}

// A day past its month's end rolls into the next month instead of being refused. A result beyond
// the int32 maximum 2147483647 gives nullopt.
TEST(SleepTimeWake, WallSecondsRollOverAndStopAt2038) {
  struct Case {
    const char* time;
    const char* date;
    std::optional<int32_t> want;
  };
  const Case cases[] = {
      {"0:0:0", "1/1/2001", 978307200},
      {"7:5:0", "6/15/07", 1181891100},  // 2007-06-15 07:05:00
      {"0:0:0", "2/30/08", 1204329600},  // 2008-03-01: a leap year's February
      {"0:0:0", "2/29/07", 1172707200},  // 2007-03-01
      {"0:0:0", "4/31/07", 1177977600},  // 2007-05-01
      {"12:0:0", "12/31/37", 2145873600},
      {"3:14:7", "1/19/2038", 2147483647},  // the last second Arg32 carries
      {"3:14:8", "1/19/2038", std::nullopt},
      {"0:0:0", "1/1/2147483647", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.time) + " " + c.date);
    const auto t = config::ScanWakeTime(c.time);
    const auto d = config::ScanWakeDate(c.date);
    // Both inputs must scan, since only WakeWallSeconds is under test here.
    ASSERT_TRUE(t && d);
    EXPECT_EQ(config::WakeWallSeconds(*t, *d), c.want);
  }
}

// PlanSleep reports the first failing check: the time before the date. A wall second that does not
// fit counts as a date error.
TEST(SleepTimeWake, PlanChecksTimeFirstThenDate) {
  EXPECT_EQ(config::PlanSleep("HH:MM:SS", "MM/DD/YY", 0).check, SleepCheck::TimeFormatError);
  EXPECT_EQ(config::PlanSleep("7:5:0", "MM/DD/YY", 0).check, SleepCheck::DateFormatError);
  EXPECT_EQ(config::PlanSleep("7:5:0", "6/15/38", 0).check, SleepCheck::DateFormatError);
  // A date Arg32 cannot carry gets the date's error too.
  EXPECT_EQ(config::PlanSleep("3:14:8", "1/19/2038", 0).check, SleepCheck::DateFormatError);
  // The error text embeds the typed date verbatim.
  EXPECT_EQ(config::DateErrorText("6/15/38"), "Date 6/15/38 is Invalid\n\nDate Format is MM/DD/YY");

  // New York in June: 4 hours west of UTC, daylight time included.
  const auto plan = config::PlanSleep("7:5:0", "6/15/07", -4 * 3600);
  EXPECT_EQ(plan.check, SleepCheck::Ok);
  EXPECT_EQ(plan.arg32, 1181891100);
  EXPECT_EQ(plan.wakeUtc, 1181891100 + 4 * 3600);
}

// The boundary is inclusive: exactly 30 seconds after now passes, while 29 seconds and an equal
// time fail.
TEST(SleepTimeWake, ThirtySecondsAheadIsEnough) {
  EXPECT_TRUE(config::WakeFarEnough(1000 + 30, 1000));
  EXPECT_FALSE(config::WakeFarEnough(1000 + 29, 1000));
  EXPECT_TRUE(config::WakeFarEnough(1000 + 3600, 1000));
  EXPECT_FALSE(config::WakeFarEnough(1000, 1000));
}

// The confirmation shows T in the host's zone: a wake date in another daylight period
// than today's reads an hour off, while Arg32 keeps the typed time.
TEST(SleepTimeWake, ConfirmationInTheHostsZone) {
  // TZ, or its absence, is saved so the process zone can be put back. The EXPECTs below do not
  // abort, so the restore is reached even when a check fails.
  const char* old = getenv("TZ");
  const std::string saved = old ? old : "";
  setenv("TZ", "America/New_York", 1);
  // ReloadTimeZone follows each change of TZ so the confirmation text is formatted in the zone
  // just set.
  platform::ReloadTimeZone();
  const int64_t summerOffset = -4 * 3600;  // today is in June
  const auto june = config::PlanSleep("7:5:0", "6/15/07", summerOffset);
  EXPECT_EQ(config::SleepConfirmationText(june.wakeUtc), "Sleep Until 07:05:00 on 06/15/07 ?");
  // December is planned with the June offset, so wakeUtc lands an hour off New York winter time.
  // The confirmation shows 06:05 while arg32 holds 07:05.
  const auto december = config::PlanSleep("7:5:0", "12/15/07", summerOffset);
  EXPECT_EQ(december.arg32, 1197702300);  // 2007-12-15 07:05:00 as typed
  EXPECT_EQ(config::SleepConfirmationText(december.wakeUtc), "Sleep Until 06:05:00 on 12/15/07 ?");
  // 2/30/08 rolls to March 1, and the confirmation shows the rolled date an hour earlier for the
  // same reason.
  const auto rolled = config::PlanSleep("12:0:0", "2/30/08", summerOffset);
  EXPECT_EQ(config::SleepConfirmationText(rolled.wakeUtc), "Sleep Until 11:00:00 on 03/01/08 ?");
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  // Reloading after the restore lets later tests see the original zone.
  platform::ReloadTimeZone();
}

}  // namespace
