// The setup pages as the operator uses them: every edit marks the setup not current and
// keeps the value labels up to date; the row operations show and hide whole rows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "config/SetupPages.h"
#include "support/AppHarness.h"

namespace {

using testsupport::AppHarness;
using toolkit::Color;
using toolkit::UDButton;

// Drives the main form's setup pages as an operator would: simulated choices, clicks, typing and
// up-down presses. It then reads back captions, colours, visibility and layout. Each test gets a
// fresh AppHarness from the fixture, and main() hands out its main form. SetSetupCurrent(1) puts
// the status panel back to current before each edit, so a not-current result can only come from
// that edit. Row operations take a row index from 0, while the controls they affect are read
// through arrays indexed from 1.
class SetupPages : public ::testing::Test {
 protected:
  forms::TForm1& main() { return h.main(); }
  AppHarness h;
};

TEST_F(SetupPages, EveryEditMarksTheSetupNotCurrent) {
  forms::TForm1& f = main();
  // Each action is stored with its control's name, so SCOPED_TRACE can name the control that
  // failed to mark the setup.
  struct Action {
    std::string what;
    std::function<void()> action;
  };
  std::vector<Action> edits;
  // The lambda captures the control pointer by value, because the action runs after this call has
  // returned.
  auto choose = [&](toolkit::ComboBox* c) {
    edits.push_back({c->Name(), [c] { c->UserChoose(1); }});
  };
  auto click = [&](toolkit::Control* c) { edits.push_back({c->Name(), [c] { c->UserClick(); }}); };
  // Eight serial ports, seven analog channels and four pumps, each indexed from 1, each have a
  // combo and a once-per-hour box that count as edits.
  for (int n = 1; n <= 8; ++n) {
    choose(f.ComboMeter[n]);
    choose(f.CBPortSetup[n]);
    click(f.SOPH[n]);
  }
  for (int n = 1; n <= 7; ++n) {
    choose(f.CBAnalog[n]);
    click(f.AOPH[n]);
  }
  for (int n = 1; n <= 4; ++n) {
    choose(f.CBPump[n]);
    click(f.POPH[n]);
  }
  for (auto* c : {f.CBHostPortSetup, f.DelayCombo, f.PreFlushCombo, f.WarmupCombo, f.FlushCombo,
                  f.SampleCombo, f.IntervalCombo, f.FileCB, f.OutputCB, f.ModeCB, f.TimeSourceCB})
    choose(c);
  click(f.CBAutoStart);
  for (auto* e :
       {f.DelayEdit, f.PreFlushEdit, f.WarmupEdit, f.FlushEdit, f.SampleEdit, f.IntervalEdit})
    edits.push_back({e->Name(), [e] { e->UserType("7"); }});
  for (auto* ud : {f.DelayUD, f.PreFlushUD, f.WarmupUD, f.FlushUD, f.SampleUD, f.IntervalUD,
                   f.UDLVCutOff, f.UDAnalogRate})
    edits.push_back({ud->Name(), [ud] { ud->UserClick(UDButton::Up); }});

  for (const Action& e : edits) {
    SCOPED_TRACE(e.what);
    // Resetting before every action keeps one edit's effect from hiding another edit's failure.
    f.SetSetupCurrent(1);
    e.action();
    EXPECT_EQ(f.PStore->Caption(), "Setup is Not Current");
    EXPECT_EQ(f.PStore->GetColor(), Color::clYellow);
  }
}

TEST_F(SetupPages, AnUpDownAtItsLimitStillMarksTheSetupNotCurrent) {
  // 140 is the top of the cut-off range. The Up click leaves the position where it was, yet it
  // still counts as an edit.
  main().UDLVCutOff->SetPosition(140);
  main().SetSetupCurrent(1);
  main().UDLVCutOff->UserClick(UDButton::Up);
  EXPECT_EQ(main().UDLVCutOff->Position(), 140);
  EXPECT_EQ(main().PStore->Caption(), "Setup is Not Current");
}

TEST_F(SetupPages, TheCutOffLabelFollowsItsUpDown) {
  struct Case {
    int32_t from;
    UDButton button;
    const char* label;
  };
  // The label shows the position in tenths of a volt, right-aligned to four characters. 65 up
  // gives 66, shown as " 6.6 V", and 99 up gives 100, shown as "10.0 V". At 140, Up does not move
  // the position, so the label reads 14.0.
  const Case cases[] = {
      {65, UDButton::Up, " 6.6 V"},  {65, UDButton::Down, " 6.5 V"},  {99, UDButton::Up, "10.0 V"},
      {140, UDButton::Up, "14.0 V"}, {105, UDButton::Down, "10.4 V"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    main().UDLVCutOff->SetPosition(c.from);
    main().UDLVCutOff->UserClick(c.button);
    EXPECT_EQ(main().LBLowVoltage->Caption(), c.label);
  }
}

TEST_F(SetupPages, TheRateLabelFollowsTheRateAndTheFileFormat) {
  forms::TForm1& f = main();
  // The label is read only after a user edit, here the file choice, has redrawn it.
  f.UDAnalogRate->SetPosition(6);
  f.FileCB->UserChoose(1);  // stored in the logger
  // The milliseconds are 1000 divided by the rate, truncated and right-aligned. So 1000/6 gives
  // 166, 1000/7 gives 142 and 1000/11 gives 90.
  EXPECT_EQ(f.LBAnalogRate->Caption(), "6 Hz   166 ms");
  EXPECT_EQ(f.LBAnalogRate->GetColor(), Color::clSilver);
  f.UDAnalogRate->UserClick(UDButton::Up);
  EXPECT_EQ(f.LBAnalogRate->Caption(), "7 Hz   142 ms");
  // With storage in the logger, 7 Hz already shows red while 6 Hz stayed silver.
  EXPECT_EQ(f.LBAnalogRate->GetColor(), Color::clRed);
  f.FileCB->UserChoose(0);  // no storage: red only above 10 Hz, in yellow
  // The same 7 Hz turns silver once storage is off, so the file choice redraws the colour by
  // itself.
  EXPECT_EQ(f.LBAnalogRate->GetColor(), Color::clSilver);
  f.UDAnalogRate->SetPosition(11);
  f.DelayUD->UserClick(UDButton::Up);  // any change shows the rate again
  EXPECT_EQ(f.LBAnalogRate->Caption(), "11 Hz    90 ms");
  EXPECT_EQ(f.LBAnalogRate->GetColor(), Color::clYellow);
}

TEST_F(SetupPages, AClickOnAnUpDownRewritesItsEdit) {
  // After the click the edit text follows the up-down, and typing into the edit moves the up-down
  // to the typed number.
  main().DelayUD->UserClick(UDButton::Up);
  EXPECT_EQ(main().DelayUD->Position(), 10);
  EXPECT_EQ(main().DelayEdit->Text(), "10");
  main().DelayEdit->UserType("45");
  EXPECT_EQ(main().DelayUD->Position(), 45);
}

TEST_F(SetupPages, TheModeSetsTheMooredAndPolledExtras) {
  struct Case {
    int mode;
    bool moored;
    bool polled;
  };
  // Modes 1 and 12 are moored, and only 12 is polled. The sequence leaves and re-enters the moored
  // modes, so each switch is checked in both directions.
  const Case cases[] = {
      {1, true, false},  {0, false, false},  {12, true, true}, {2, false, false},
      {3, false, false}, {11, false, false}, {12, true, true}, {1, true, false},
  };
  forms::TForm1& f = main();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    f.ModeCB->UserChoose(c.mode);
    EXPECT_EQ(config::SetupPages.OncePerHourEnabled, c.moored ? 1 : 0);
    // The sample includes the first serial box and the last analog and pump boxes, so both ends of
    // the once-per-hour arrays must follow the mode.
    for (toolkit::Control* ctl : std::vector<toolkit::Control*>{
             f.LBSampleInterval, f.IntervalUD, f.IntervalEdit, f.IntervalCombo, f.BTSleep,
             f.SOPH[1], f.AOPH[7], f.POPH[4], f.SOPHLB1, f.POPHLB2})
      EXPECT_EQ(ctl->Visible(), c.moored) << ctl->Name();
    // A moored mode moves GroupBox7 left and widens it from 136 to 265, and moves BTBegin from 8
    // to 136.
    EXPECT_EQ(f.GroupBox7->Left(), c.moored ? 168 : 297);
    EXPECT_EQ(f.GroupBox7->Width(), c.moored ? 265 : 136);
    EXPECT_EQ(f.BTBegin->Left(), c.moored ? 136 : 8);
    for (toolkit::Control* b : {f.Button1, f.Button2, f.Button3, f.Button4})
      EXPECT_EQ(b->Visible(), c.polled) << b->Name();
    // Boxes ticked in a moored mode are cleared by leaving it.
    if (c.moored) {
      // Ticking a box puts a bit in the mask. The next non-moored case expects to find that bit
      // cleared.
      f.SOPH[3]->UserClick();
    } else {
      EXPECT_EQ(f.GetOncePerHourMask(), 0u);
    }
  }
}

TEST_F(SetupPages, RowOperationsShowTheRowAndItsBox) {
  struct Case {
    int shown;
    int32_t oncePerHourOn;
    bool row;
    bool box;
  };
  // A row shows for any nonzero shown value, -1 and 2 included. Its box shows only when the row
  // does and the low 16 bits of oncePerHourOn are nonzero, so 0x8000 shows the box and 0x10000
  // does not.
  const Case cases[] = {
      {1, 1, true, true},        {1, 0, true, false},     {0, 1, false, false},
      {0, 0, false, false},      {2, 0x8000, true, true}, {-1, -1, true, true},
      {1, 0x10000, true, false},  // only the low 16 bits count
  };
  forms::TForm1& f = main();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.shown << ", " << c.oncePerHourOn);
    // Rows count from 0, so rows 0 and 7 are the first and last serial ports, whose controls sit
    // at index 1 and 8.
    for (int row : {0, 7}) {
      f.ShowSerialPortRow(row, c.shown, c.oncePerHourOn);
      const int n = row + 1;
      EXPECT_EQ(f.LBS[n]->Visible(), c.row);
      EXPECT_EQ(f.ComboMeter[n]->Visible(), c.row);
      EXPECT_EQ(f.CBPortSetup[n]->Visible(), c.row);
      EXPECT_EQ(f.SOPH[n]->Visible(), c.box);
    }
    for (int row : {0, 6}) {
      f.ShowAnalogPortRow(row, c.shown, c.oncePerHourOn);
      const int n = row + 1;
      EXPECT_EQ(f.LBAnalogPort[n]->Visible(), c.row);
      EXPECT_EQ(f.CBAnalog[n]->Visible(), c.row);
      EXPECT_EQ(f.AOPH[n]->Visible(), c.box);
    }
    for (int row : {0, 3}) {
      f.ShowPumpPortRow(row, c.shown, c.oncePerHourOn);
      const int n = row + 1;
      EXPECT_EQ(f.LBPumpPort[n]->Visible(), c.row);
      EXPECT_EQ(f.CBPump[n]->Visible(), c.row);
      EXPECT_EQ(f.POPH[n]->Visible(), c.box);
    }
  }
  // Each row is its own: the neighbours keep what they showed.
  f.ShowSerialPortRow(2, 0, 0);
  // Hiding row 2 affects only LBS[3]. Rows 1 and 3 were never hidden in this test and stay
  // visible.
  EXPECT_FALSE(f.LBS[3]->Visible());
  EXPECT_TRUE(f.LBS[2]->Visible());
  EXPECT_TRUE(f.LBS[4]->Visible());
}

}  // namespace
