/*
 * Reads the sleep dialog's typed wake time and date, range-checks them, and turns them into the
 * sleep command's argument and the UTC instant shown for confirmation. ScanNumber feeds
 * ScanThreeNumbers, which splits either field; ScanWakeTime and ScanWakeDate check the parts;
 * WakeWallSeconds counts seconds through DaysFromCivil; PlanSleep chains them, time first. No
 * state is kept between calls: each function works from its arguments alone, except the
 * confirmation text, which uses the host's local-time conversion.
 */
#include "config/SleepTime.h"

#include <ctime>
#include <limits>

#include "platform/Clock.h"

namespace config {

namespace {

bool IsBlank(char c) {
  // These are the six blank characters of the C locale.
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// One "%d" at `at`: blanks, an optional sign, at least one digit. The digits are
// accumulated in 64 bits and refused as soon as they leave the 32-bit range.
enum class Scan { Ok, NoNumber, TooLarge };
Scan ScanNumber(std::string_view text, size_t& at, int32_t& out) {
  while (at < text.size() && IsBlank(text[at])) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  const size_t digitsFrom = at;
  int64_t value = 0;
  // kLimit is 2^31, so "-2147483648" is accepted while "2147483648" is refused. Accumulation stops
  // once past it, so a long run of digits cannot overflow 64 bits and is still consumed.
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  bool tooLarge = false;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    if (!tooLarge) {
      value = value * 10 + (text[at] - '0');
      tooLarge = value > kLimit;
    }
    ++at;
  }
  // A sign with no digits after it also counts as no number.
  if (at == digitsFrom) return Scan::NoNumber;
  if (tooLarge || (!negative && value == kLimit)) return Scan::TooLarge;
  out = static_cast<int32_t>(negative ? -value : value);
  return Scan::Ok;
}

// Days from 1970-01-01 to the first of a month of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t year, int64_t month) {
  // January and February are counted as months 13 and 14 of the year before, so a leap day falls
  // at the end of the shifted year. Example: 1970-01 becomes year 1969, era 4, yoe 369, doy 306,
  // doe 135080, and 584388 + 135080 - 719468 = 0.
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yoe = year - era * 400;
  const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

std::optional<std::array<int32_t, 3>> ScanThreeNumbers(std::string_view text, char separator) {
  std::array<int32_t, 3> numbers{};
  size_t at = 0;
  for (size_t k = 0; k < numbers.size(); ++k) {
    if (k > 0) {
      // The separator must follow the number directly: blanks are skipped only in front of a
      // number, not in front of a separator.
      if (at >= text.size() || text[at] != separator) return std::nullopt;
      ++at;
    }
    if (ScanNumber(text, at, numbers[k]) != Scan::Ok) return std::nullopt;
  }
  return numbers;
}

std::optional<WakeClock> ScanWakeTime(std::string_view text) {
  const auto n = ScanThreeNumbers(text, ':');
  if (!n) return std::nullopt;
  const WakeClock c{(*n)[0], (*n)[1], (*n)[2]};
  if (c.hour < 0 || c.hour > 23 || c.minute < 0 || c.minute > 59 || c.second < 0 || c.second > 59)
    return std::nullopt;
  return c;
}

std::optional<WakeDate> ScanWakeDate(std::string_view text) {
  const auto n = ScanThreeNumbers(text, '/');
  if (!n) return std::nullopt;
  WakeDate d{(*n)[0], (*n)[1], (*n)[2]};
  if (d.day < 1 || d.day > 31 || d.month < 1 || d.month > 12) return std::nullopt;
  // Years 0..37 become 2000..2037, years 38..2000 and negative years are refused, and years above
  // 2000 stay as typed. So "07" is 2007, "99" is refused, and 2001 is kept.
  if (d.year >= 0 && d.year <= 37)
    d.year += 2000;
  else if (d.year <= 2000)
    return std::nullopt;
  return d;
}

std::optional<int32_t> WakeWallSeconds(const WakeClock& clock, const WakeDate& date) {
  // The day is added to the start of its month without a per-month check, which is how day 31 of a
  // 30-day month rolls into the next month.
  const int64_t days = DaysFromCivil(date.year, date.month) + (date.day - 1);
  const int64_t seconds = days * 86400 + clock.hour * 3600 + clock.minute * 60 + clock.second;
  // Only an upper bound is needed, because ScanWakeDate leaves every year at 2000 or later.
  // Example: 2038-01-19 03:14:07 gives 2147483647, the last value that passes.
  if (seconds > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(seconds);
}

SleepPlan PlanSleep(std::string_view timeText, std::string_view dateText, int64_t utcOffset) {
  SleepPlan plan;
  const auto clock = ScanWakeTime(timeText);
  if (!clock) {
    plan.check = SleepCheck::TimeFormatError;
    return plan;
  }
  const auto date = ScanWakeDate(dateText);
  // A malformed date and a date beyond the 32-bit range both report DateFormatError.
  const auto wall = date ? WakeWallSeconds(*clock, *date) : std::nullopt;
  if (!wall) {
    plan.check = SleepCheck::DateFormatError;
    return plan;
  }
  plan.arg32 = *wall;
  // With the host 3600 seconds east of UTC, T falls one hour before the typed wall-clock seconds.
  plan.wakeUtc = int64_t{*wall} - utcOffset;
  return plan;
}

bool WakeFarEnough(int64_t wakeUtc, int64_t nowUtc) {
  // Example: with now at 1000, a wake at 1030 passes and 1029 fails.
  return wakeUtc >= nowUtc + 30;
}

std::string SleepConfirmationText(int64_t wakeUtc) {
  std::tm local{};
  // If the local-time conversion fails, the confirmation text is empty.
  if (!platform::LocalTime(wakeUtc, &local)) return {};
  char text[81];
  const size_t n = std::strftime(text, sizeof text, "Sleep Until %H:%M:%S on %m/%d/%y ?", &local);
  // n is the count strftime wrote, without the terminating null.
  return std::string(text, n);
}

std::string DateErrorText(std::string_view typedDate) {
  return "Date " + std::string(typedDate) + " is Invalid\n\nDate Format is MM/DD/YY";
}

}  // namespace config
