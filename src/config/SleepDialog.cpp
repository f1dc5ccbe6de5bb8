// The sleep dialog: the typed wake time and date are checked, confirmed by the
// operator, checked against the clock once more and sent as one sleep command.
#include "config/SleepTime.h"
#include "forms/Sleep.h"
#include "link/Commands.h"
#include "link/HostClock.h"
#include "link/PortSlots.h"
#include "link/Warning.h"
#include "platform/Clock.h"
#include "toolkit/Dialogs.h"

namespace forms {

void TSleepForm::SleepButtonClick(Control*) {
  // T is fixed here, before the box: the timers keep running while it is open.
  const config::SleepPlan plan =
      config::PlanSleep(METime->Text(), MEDate->Text(), kvlink::HostClock.HostUtcOffset);
  if (plan.check == config::SleepCheck::TimeFormatError) {
    kvlink::ShowWarning("Time Format Error", "Time format is HH:MM:SS");
    return;
  }
  if (plan.check == config::SleepCheck::DateFormatError) {
    kvlink::ShowWarning("Date Format Error", config::DateErrorText(MEDate->Text()));
    return;
  }
  toolkit::Beep(toolkit::BeepKind::Exclamation);
  if (toolkit::MessageBox(config::SleepConfirmationText(plan.wakeUtc), "HX-3 Sleep Option",
                          toolkit::Buttons::OKCancel,
                          toolkit::Icon::Exclamation) != toolkit::Answer::OK)
    return;
  // The operator may have taken a while to answer: "now" is read after OK.
  if (!config::WakeFarEnough(plan.wakeUtc, platform::UtcSeconds())) {
    kvlink::ShowWarning("Sleep Error",
                        "You must specify a time at least 30 seconds later than the current time");
    return;
  }
  kvlink::SendCommandWithArgs(kvlink::kLoggerSlot, kvlink::CmdSleepUntil, 0, plan.arg32);
  Hide();
}

void TSleepForm::CancelButtonClick(Control*) {
  Hide();
}

}  // namespace forms
