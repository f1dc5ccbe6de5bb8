// Any texts typed as the sleep time and date: the scans read what the C library's
// "%d:%d:%d" reads (checked against sscanf wherever every number fits in 32 bits), an
// accepted time or date is within its limits, and the wake value fits its argument.
// The input is the time text, a zero byte, and the date text.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "TwoTexts.h"
#include "config/SleepTime.h"

namespace {

// Each number of the text is within 32 bits (sscanf's result is undefined past them).
bool NumbersFit(const std::string& text) {
  size_t digits = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      if (++digits > 9) return false;
    } else {
      digits = 0;
    }
  }
  return true;
}

void CheckScan(const std::string& text, char separator) {
  const auto ours = config::ScanThreeNumbers(text, separator);
  if (!NumbersFit(text)) return;
  const char format[] = {'%', 'd', separator, '%', 'd', separator, '%', 'd', 0};
  int a = 0, b = 0, c = 0;
  const int n = std::sscanf(text.c_str(), format, &a, &b, &c);
  if ((n == 3) != ours.has_value()) abort();
  if (ours && ((*ours)[0] != a || (*ours)[1] != b || (*ours)[2] != c)) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto [timeText, dateText] = fuzz::TwoTexts(data, size);
  dateText = dateText.substr(0, dateText.find('\0'));  // the rest as sscanf would see it

  CheckScan(timeText, ':');
  CheckScan(dateText, '/');
  const auto t = config::ScanWakeTime(timeText);
  if (t && (t->hour < 0 || t->hour > 23 || t->minute < 0 || t->minute > 59 || t->second < 0 ||
            t->second > 59))
    abort();
  const auto d = config::ScanWakeDate(dateText);
  if (d && (d->month < 1 || d->month > 12 || d->day < 1 || d->day > 31 || d->year < 2000)) abort();

  const auto plan = config::PlanSleep(timeText, dateText, -5 * 3600);
  if ((plan.check == config::SleepCheck::TimeFormatError) != !t) abort();
  if (plan.check == config::SleepCheck::Ok) {
    if (plan.arg32 < 946684800) abort();  // never before 2000-01-01
    if (plan.wakeUtc != int64_t{plan.arg32} + 5 * 3600) abort();
    if (config::WakeWallSeconds(*t, *d) != plan.arg32) abort();
  }
  return 0;
}
