// The sleep dialog through its own form: typed text, the operator's answers, the boxes
// and beeps on the way, and the exact bytes that reach the wire.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/PortSlots.h"
#include "sim/SimEncoder.h"
#include "support/AppHarness.h"
#include "support/Pty.h"

namespace {

using testsupport::AppHarness;
using toolkit::Answer;
using toolkit::BeepKind;
using toolkit::Buttons;
using toolkit::Icon;
using Bytes = std::vector<uint8_t>;

// Drives the sleep dialog through the app's own forms, with COM1 mapped to a pseudo-terminal. The
// test therefore sees both the boxes and beeps the harness records and the bytes the app writes.
// The fixture opens the logger port, runs the harness so the host clock is read, and opens the
// dialog with BTSleep. Each test types a time and a date, presses SLEEP, and then either answers a
// queued confirmation or expects a warning. A sent request is a 12-byte command frame holding
// kSleepUntil, the typed wall-clock seconds and 0.
constexpr uint8_t kSleepUntil = 0xA7;
// 2007-04-05 14:03:09 UTC, the harness's start.
constexpr int64_t kStartSeconds = testsupport::kDefaultStartMs / 1000;

class SleepDialog : public ::testing::Test {
 protected:
  // The zone goes to the harness, so the New York subclass runs the same steps in another zone.
  // Choosing port 1 opens slot 0 through the COM1 mapping, and the dialog must be visible before
  // any test types.
  explicit SleepDialog(const std::string& tz = "UTC") : h(tz) {
    h.main().LoggerPortCB->UserChoose(1);
    EXPECT_TRUE(kvlink::IsPortOpen(0));
    h.Run(20);  // the host clock has been read
    h.main().BTSleep->UserClick();
    EXPECT_TRUE(form().Visible());
  }
  forms::TSleepForm& form() { return static_cast<forms::TSleepForm&>(h.form("TSleepForm")); }
  void Type(const std::string& time, const std::string& date) {
    form().METime->UserType(time);
    form().MEDate->UserType(date);
  }
  void Sleep() { form().SleepButton->UserClick(); }
  // Wire waits up to 5000 for the expected count of bytes. Nothing waits 100 for a single byte, so
  // an empty result means nothing was written.
  Bytes Wire(size_t count) { return pty.ReadFor(count, 5000); }
  Bytes Nothing() { return pty.ReadFor(1, 100); }
  // The one box shown, a warning: its caption and text, the exclamation beep before it.
  void ExpectOnlyWarning(const std::string& caption, const std::string& text) {
    ASSERT_EQ(h.dialogs.boxes.size(), 1u);
    EXPECT_EQ(h.dialogs.boxes[0].caption, caption);
    EXPECT_EQ(h.dialogs.boxes[0].text, text);
    EXPECT_EQ(h.dialogs.boxes[0].buttons, Buttons::OK);
    EXPECT_EQ(h.dialogs.beeps, std::vector<BeepKind>{BeepKind::Exclamation});
  }
  // Boxes and beeps accumulate across a test, so the loops clear them before each case.
  void Clear() {
    h.dialogs.boxes.clear();
    h.dialogs.beeps.clear();
  }

  // Members are built in declaration order: the pty, then the COM1 mapping to its slave path, then
  // the harness. The mapping therefore exists before the app opens its port.
  testsupport::Pty pty;
  testsupport::ComMapping com1{1, pty.SlavePath()};
  AppHarness h;
};

TEST_F(SleepDialog, TheGroupAndButtonsAsDesigned) {
  EXPECT_EQ(form().MooredSleepGB->Caption(), "Moored Mode Sleep Option");
  EXPECT_EQ(form().METime->Text(), "HH:MM:SS");
  EXPECT_EQ(form().MEDate->Text(), "MM/DD/YY");
  EXPECT_EQ(form().METime->Parent(), form().MooredSleepGB);
  EXPECT_EQ(form().MEDate->Parent(), form().MooredSleepGB);
  EXPECT_EQ(form().warninglabel->Caption(), "Don't Forget about Daylight Savings Time Changes");
  EXPECT_EQ(form().SleepButton->Caption(), "SLEEP");
  EXPECT_EQ(form().CancelButton->Caption(), "CANCEL");
}

TEST_F(SleepDialog, BadTimesAreRefusedBeforeTheDate) {
  // The date stays the placeholder, so a refusal with the time error shows the time is checked
  // first. Missing seconds, an empty edit and 24, 60 or 60 in each field are all refused.
  for (const char* time : {"HH:MM:SS", "24:00:00", "12:60:00", "12:00:60", "12:00", ""}) {
    SCOPED_TRACE(time);
    Clear();
    Type(time, "MM/DD/YY");
    Sleep();
    ExpectOnlyWarning("Time Format Error", "Time format is HH:MM:SS");
    EXPECT_TRUE(form().Visible());
    EXPECT_EQ(form().METime->Text(), time) << "the operator's text stays";
  }
  EXPECT_TRUE(Nothing().empty());
}

TEST_F(SleepDialog, BadDatesShowTheTypedText) {
  // Refused inputs include the placeholder, out-of-range years in both two- and four-digit form,
  // month 13 and day 32. The message quotes each one as typed.
  for (const char* date :
       {"MM/DD/YY", "6/15/38", "6/15/1999", "6/15/2000", "13/1/08", "6/32/08", "1/19/2039"}) {
    SCOPED_TRACE(date);
    Clear();
    Type("12:00:00", date);
    Sleep();
    ExpectOnlyWarning("Date Format Error",
                      "Date " + std::string(date) + " is Invalid\n\nDate Format is MM/DD/YY");
    EXPECT_TRUE(form().Visible());
  }
  EXPECT_TRUE(Nothing().empty());
}

// The confirmation, then the command with the typed wall-clock seconds, then the
// dialog hides.
TEST_F(SleepDialog, AcceptedTimesAndDatesAreConfirmedAndSent) {
  struct Case {
    const char* time;
    const char* date;
    const char* confirmation;
    int32_t arg32;
  };
  // Unpadded fields and four-digit years are accepted and shown zero-padded with a two-digit year.
  // 2/30/08 rolls over and is shown as 03/01/08, and the last case lands on 2147483647, the
  // largest int32.
  const Case cases[] = {
      {"7:5:0", "6/15/07", "Sleep Until 07:05:00 on 06/15/07 ?", 1181891100},
      {"07:05:00", "6/15/2007", "Sleep Until 07:05:00 on 06/15/07 ?", 1181891100},
      {"0:0:0", "2/30/08", "Sleep Until 00:00:00 on 03/01/08 ?", 1204329600},
      {"3:14:7", "1/19/2038", "Sleep Until 03:14:07 on 01/19/38 ?", 2147483647},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.time) + " " + c.date);
    Clear();
    // The previous case's send hid the dialog, so each case reopens it.
    h.main().BTSleep->UserClick();
    // 99 is a sentinel. whileOpen runs while the box is up and overwrites it with the beeps
    // counted so far, so a value of 1 shows the beep came before the box.
    size_t beepsWhenAsked = 99;
    h.dialogs.whileOpen = [&](const testsupport::RecordedBox&) {
      beepsWhenAsked = h.dialogs.beeps.size();
    };
    h.dialogs.QueueAnswer(Answer::OK);
    Type(c.time, c.date);
    Sleep();
    ASSERT_EQ(h.dialogs.boxes.size(), 1u);
    const auto& box = h.dialogs.boxes[0];
    EXPECT_EQ(box.caption, "HX-3 Sleep Option");
    EXPECT_EQ(box.text, c.confirmation);
    EXPECT_EQ(box.buttons, Buttons::OKCancel);
    EXPECT_EQ(box.icon, Icon::Exclamation);
    EXPECT_EQ(h.dialogs.beeps, std::vector<BeepKind>{BeepKind::Exclamation});
    EXPECT_EQ(beepsWhenAsked, 1u) << "the beep sounds before the box";
    // The frame must carry the typed seconds and be followed by nothing, and the form must then be
    // hidden.
    EXPECT_EQ(Wire(12), sim::EncodeCommand(kSleepUntil, c.arg32, 0));
    EXPECT_TRUE(Nothing().empty());
    EXPECT_FALSE(form().Visible());
  }
}

TEST_F(SleepDialog, CancelledConfirmationSendsNothingAndStaysOpen) {
  // Cancel leaves both edits and the dialog as they were, and the port silent.
  h.dialogs.QueueAnswer(Answer::Cancel);
  Type("7:5:0", "6/15/07");
  Sleep();
  EXPECT_EQ(h.dialogs.boxes.size(), 1u);
  EXPECT_EQ(h.dialogs.CountCaption("HX-3 Sleep Option"), 1);
  EXPECT_TRUE(Nothing().empty());
  EXPECT_TRUE(form().Visible());
  EXPECT_EQ(form().METime->Text(), "7:5:0");
  EXPECT_EQ(form().MEDate->Text(), "6/15/07");
}

// "Now" is read after OK: the operator's time at the box counts, T does not move.
TEST_F(SleepDialog, ThirtySecondsAfterOKIsEnoughAndTwentyNineIsNot) {
  // 14:03:09 now; the wake time is 14:04:09, 60 s ahead when SLEEP is pressed.
  struct Case {
    int64_t waitAtTheBoxMs;
    bool sends;
  };
  // Waiting 30000 at the box leaves exactly 30 s to the wake time, and the request is sent.
  // Waiting 31000 leaves 29 s, and it is refused. So the check uses the clock after OK, not the
  // clock when SLEEP was pressed.
  for (const Case c : {Case{31000, false}, Case{30000, true}}) {
    SCOPED_TRACE(c.waitAtTheBoxMs);
    Clear();
    // The clock is reset in each case because the previous case advanced it while its box was
    // open.
    h.clock.Set(testsupport::kDefaultStartMs);
    h.Run(5);
    h.main().BTSleep->UserClick();
    h.dialogs.whileOpen = [&](const testsupport::RecordedBox& box) {
      // Only the confirmation advances the clock, not the Sleep Error box that may follow it.
      if (box.caption == "HX-3 Sleep Option") h.Run(c.waitAtTheBoxMs);
    };
    h.dialogs.QueueAnswer(Answer::OK);
    Type("14:04:09", "4/5/07");
    Sleep();
    h.dialogs.whileOpen = nullptr;
    ASSERT_EQ(h.dialogs.boxes[0].text, "Sleep Until 14:04:09 on 04/05/07 ?");
    if (c.sends) {
      EXPECT_EQ(h.dialogs.boxes.size(), 1u);
      EXPECT_EQ(Wire(12),
                sim::EncodeCommand(kSleepUntil, static_cast<int32_t>(kStartSeconds + 60), 0));
      EXPECT_FALSE(form().Visible());
    } else {
      // A refusal adds a second box and a second exclamation beep, sends nothing and keeps the
      // dialog open for another try.
      ASSERT_EQ(h.dialogs.boxes.size(), 2u);
      EXPECT_EQ(h.dialogs.boxes[1].caption, "Sleep Error");
      EXPECT_EQ(h.dialogs.boxes[1].text,
                "You must specify a time at least 30 seconds later than the current time");
      EXPECT_EQ(h.dialogs.beeps,
                (std::vector<BeepKind>{BeepKind::Exclamation, BeepKind::Exclamation}));
      EXPECT_TRUE(Nothing().empty());
      EXPECT_TRUE(form().Visible());
    }
  }
}

TEST_F(SleepDialog, AWakeTimeInThePastIsRefused) {
  Type("14:03:38", "4/5/07");  // 29 s ahead
  Sleep();
  EXPECT_EQ(h.dialogs.CountCaption("Sleep Error"), 1);
  Clear();
  // A time long past gets the same Sleep Error, counted afresh after Clear, and no confirmation is
  // answered for either refusal.
  Type("0:0:0", "1/1/07");
  Sleep();
  EXPECT_EQ(h.dialogs.CountCaption("Sleep Error"), 1);
  EXPECT_TRUE(Nothing().empty());
  EXPECT_TRUE(form().Visible());
}

TEST_F(SleepDialog, CancelAndTheCloseBoxHideAndSendNothing) {
  Type("7:5:0", "6/15/07");
  // Cancel hides the dialog without sending. Reopening shows the last typed text because the edits
  // are not reset.
  form().CancelButton->UserClick();
  EXPECT_FALSE(form().Visible());
  h.main().BTSleep->UserClick();
  EXPECT_EQ(form().METime->Text(), "7:5:0") << "the edits keep what was typed last";
  // The close box acts like Cancel and leaves the main form visible, and no box appears at any
  // point.
  form().UserClose();
  EXPECT_FALSE(form().Visible());
  EXPECT_TRUE(h.main().Visible());
  EXPECT_TRUE(h.dialogs.boxes.empty());
  EXPECT_TRUE(Nothing().empty());
}

// New York, in April: daylight time. A December wake time shows an hour early in the
// confirmation (T is read in December's standard time), but the logger gets it as typed.
class SleepDialogInNewYork : public SleepDialog {
 protected:
  // Only the zone differs; the base constructor runs all the same setup steps.
  SleepDialogInNewYork() : SleepDialog("America/New_York") {}
};

TEST_F(SleepDialogInNewYork, AnotherDaylightPeriodShowsAnHourOffButSendsTheTypedTime) {
  // One OK is queued up front for each of the two SLEEP presses.
  h.dialogs.QueueAnswer(Answer::OK);
  h.dialogs.QueueAnswer(Answer::OK);
  Type("7:5:0", "12/15/07");
  Sleep();
  ASSERT_EQ(h.dialogs.boxes.size(), 1u);
  EXPECT_EQ(h.dialogs.boxes[0].text, "Sleep Until 06:05:00 on 12/15/07 ?");
  EXPECT_EQ(Wire(12), sim::EncodeCommand(kSleepUntil, 1197702300, 0));

  // The send hid the dialog, so it is reopened here. The boxes are not cleared, so this
  // confirmation is the second box.
  h.main().BTSleep->UserClick();
  Type("7:5:0", "6/15/07");
  Sleep();
  ASSERT_EQ(h.dialogs.boxes.size(), 2u);
  EXPECT_EQ(h.dialogs.boxes[1].text, "Sleep Until 07:05:00 on 06/15/07 ?");
  // 1181891100 is the value the UTC fixture sends for the same input, so a date in the host's own
  // daylight period shows and sends the time unchanged.
  EXPECT_EQ(Wire(12), sim::EncodeCommand(kSleepUntil, 1181891100, 0));
}

}  // namespace
