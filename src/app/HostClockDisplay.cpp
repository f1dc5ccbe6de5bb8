/*
 * Shows the host's date and time on the main window and the sleep window, and counts down how
 * fresh the logger's clock is, turning the logger's time yellow once that count reaches zero.
 */
#include "forms/Forms.h"
#include "link/HostClock.h"
#include "platform/Format.h"

namespace forms {

[[gnu::hot]] void TForm1::UpdateHostClock() {
  // When no new values come back, nothing is redrawn and the freshness count is not stepped.
  if (!kvlink::UpdateHostClockValues()) return;
  const auto& t = kvlink::HostClock.HostDateTime;
  LBHostDandT->SetCaption(platform::Format("%02d/%02d/%02d  %02d:%02d:%02d", t.month, t.day, t.year,
                                           t.hour, t.minute, t.second));
  // SleepForm is null while its window is not open, including during the main window's start-up.
  if (SleepForm) {
    SleepForm->HostTime->SetCaption(platform::Format("%02d:%02d:%02d", t.hour, t.minute, t.second));
    SleepForm->HostDate->SetCaption(platform::Format("%02d/%02d/%02d", t.month, t.day, t.year));
  }
  // The logger's time turns yellow about three seconds after the last status record.
  if (kvlink::HostClock.LoggerClockFreshness == 0)
    LBDandT->SetColor(toolkit::Color::clYellow);
  else
    kvlink::HostClock.LoggerClockFreshness -= 1;
}

}  // namespace forms
