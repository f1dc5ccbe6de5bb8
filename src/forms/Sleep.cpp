/*
 * Lays out the sleep options window. At the top are host and meter time and date labels. Below
 * them is a moored-mode group with time and date edits, then Sleep and Cancel buttons. The
 * constructor makes every control before WireEvents, which routes the two button clicks to
 * handlers declared in the header. The labels and edits start with format placeholders such as
 * "HH:MM:SS" rather than values, so until something writes them they show only the expected
 * layout.
 */
#include "forms/Sleep.h"

#include "forms/Build.h"

namespace forms {

using namespace toolkit;

// The title bar should carry the close box only; the toolkit has no property for the
// title bar's buttons yet, so the view's default frame is shown.
TSleepForm::TSleepForm() : Form("TSleepForm") {
  SetCaption("Sleep Options");
  SetPosition(Position::ScreenCenter);
  SetBounds(0, 0, 400, 330);
  Make<Label>(*this, nullptr, "Label1", 16, 12, 360, 13,
              "Note:  All times are in a 24-hour format.  (00:00:00-23-59:59)");
  Make<Label>(*this, nullptr, "Label2", 16, 28, 360, 13, "Dates are MM/DD/YY");
  Make<Label>(*this, nullptr, "Label3", 16, 56, 110, 13, "Host Time and Date:");
  // HostTime and HostDate share a row with the "Host Time and Date:" caption, at x 136 and 208;
  // the meter pair below repeats those x positions so the two rows line up as columns.
  HostTime = Make<Label>(*this, nullptr, "HostTime", 136, 56, 60, 13, "HH:MM:SS");
  HostDate = Make<Label>(*this, nullptr, "HostDate", 208, 56, 60, 13, "MM/DD/YY");
  Make<Label>(*this, nullptr, "Label4", 16, 76, 110, 13, "Meter Time and Date:");
  SleepTime = Make<Label>(*this, nullptr, "SleepTime", 136, 76, 60, 13, "HH:MM:SS");
  SleepDate = Make<Label>(*this, nullptr, "SleepDate", 208, 76, 60, 13, "MM/DD/YY");

  // The next four controls pass MooredSleepGB as their parent, so they are created inside this
  // group rather than directly on the form.
  MooredSleepGB = Make<GroupBox>(*this, nullptr, "MooredSleepGB", 16, 104, 360, 110,
                                 "Moored Mode Sleep Option");
  Make<Label>(*this, MooredSleepGB, "Label5", 16, 32, 70, 13, "Sleep Until:");
  // Both edits start with placeholder text rather than a time or date.
  METime = Make<Edit>(*this, MooredSleepGB, "METime", 92, 28, 80, 21);
  METime->SetText("HH:MM:SS");
  Make<Label>(*this, MooredSleepGB, "Label6", 182, 32, 20, 13, "on");
  MEDate = Make<Edit>(*this, MooredSleepGB, "MEDate", 208, 28, 80, 21);
  MEDate->SetText("MM/DD/YY");
  warninglabel = Make<Label>(*this, MooredSleepGB, "warninglabel", 16, 72, 330, 13,
                             "Don't Forget about Daylight Savings Time Changes");

  SleepButton = Make<Button>(*this, nullptr, "SleepButton", 72, 240, 100, 30, "SLEEP");
  CancelButton = Make<Button>(*this, nullptr, "CancelButton", 224, 240, 100, 30, "CANCEL");
  // Runs last, because WireEvents dereferences SleepButton and CancelButton.
  WireEvents();
}

void TSleepForm::WireEvents() {
  SleepButton->OnClick = [this](Control* s) { SleepButtonClick(s); };
  CancelButton->OnClick = [this](Control* s) { CancelButtonClick(s); };
}

}  // namespace forms
