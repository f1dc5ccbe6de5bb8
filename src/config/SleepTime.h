// The sleep dialog's decisions, without the dialog: reading the typed wake time and
// date, checking them, and the two numbers the sleep command needs.
//
// The wake time goes to the logger as the typed wall-clock date and time counted in
// seconds since 1970-01-01 00:00:00 of the same wall clock (the logger's own scale);
// the instant T at which the host's clock shows it is that minus the host's offset
// east of UTC now, so a wake time in another daylight period than today's is shown
// an hour off in the confirmation while the logger still gets the typed time.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace config {

// Three decimal integers separated by `separator`, read as the C library's
// "%d:%d:%d" (or "%d/%d/%d") reads them: blanks and a sign may stand before each
// number, anything after the third is ignored. Nothing unless all three were read;
// nothing, too, for a number that does not fit in 32 bits.
std::optional<std::array<int32_t, 3>> ScanThreeNumbers(std::string_view text, char separator);

struct WakeClock {
  int32_t hour = 0, minute = 0, second = 0;
};
struct WakeDate {
  int32_t month = 0, day = 0, year = 0;  // the full year: 07 is 2007
};

// "HH:MM:SS": hour 0..23, minute and second 0..59.
std::optional<WakeClock> ScanWakeTime(std::string_view text);
// "MM/DD/YY": month 1..12, day 1..31 (whatever the month), year 0..37 for 2000..2037
// or a year above 2000 as typed.
std::optional<WakeDate> ScanWakeDate(std::string_view text);

// The wall-clock seconds since 1970 of the typed fields, a day past the end of its
// month rolling into the next (2/30/08 is 03/01/08); nothing past 01/19/2038 03:14:07,
// which the command's signed 32-bit argument cannot carry.
std::optional<int32_t> WakeWallSeconds(const WakeClock& clock, const WakeDate& date);

enum class SleepCheck { Ok, TimeFormatError, DateFormatError };

struct SleepPlan {
  SleepCheck check = SleepCheck::Ok;
  int32_t arg32 = 0;    // the command's argument: the typed wall-clock seconds
  int64_t wakeUtc = 0;  // T: UTC seconds at which the host's clock shows the typed time
};

// The time is checked first, then the date. `utcOffset` is the host's offset east of
// UTC, daylight shift included, as the host clock last stored it.
SleepPlan PlanSleep(std::string_view timeText, std::string_view dateText, int64_t utcOffset);

// True when T is at least 30 seconds after `nowUtc` (exactly 30 passes).
bool WakeFarEnough(int64_t wakeUtc, int64_t nowUtc);

// "Sleep Until %H:%M:%S on %m/%d/%y ?" of T in the host's local time.
std::string SleepConfirmationText(int64_t wakeUtc);
// "Date %s is Invalid\n\nDate Format is MM/DD/YY" with the typed date.
std::string DateErrorText(std::string_view typedDate);

}  // namespace config
