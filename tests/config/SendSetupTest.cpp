// Send Setup from both setup pages: what the simulated logger on the other end of the
// pty reads from the record, field by field, and what the operator sees and is told.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "link/PortSlots.h"
#include "link/ReceiveStep.h"
#include "monitor/StatusDisplay.h"
#include "sim/SimLogger.h"
#include "sim/SimSetup.h"
#include "support/AppHarness.h"
#include "support/FdIo.h"
#include "support/Pty.h"

namespace {

using testsupport::AppHarness;
using toolkit::Color;
using toolkit::ComboBox;
using Fields = sim::SetupFields;

// Caption and text of the box a refused Send Setup shows; ExpectRefused compares both exactly.
const char kAbortCaption[] = "*** Warning *** 'Send Setup' has been aborted.";
const char kAbortText[] =
    "One or more of the Logger Setup Parameters in either Port Setup or Sample Setup is "
    "invalid.";
// Caption of the warning box that the output and storage tests count.
const char kMemoryFullCaption[] = "***Warning***";

// Line setting items of the port combos.
enum Line {
  kOff = 0,
  k600 = 1,
  k1200 = 2,
  k4800 = 4,
  k4800E7 = 5,
  k9600 = 6,
  k9600E7 = 7,
  k19200 = 8,
  k38400 = 9,
  k57600 = 10,
  k115200 = 11,
  kOn = 12
};
// Port type items.
enum Type {
  tOff = 0,
  tQm2 = 1,
  tQm5 = 2,
  tAscii = 3,
  tBinary = 4,
  tGps = 6,
  tPump = 7,
  tSbe = 9,
  tKvTest = 11,
  tWake = 12
};
// Item indices of the six unit combos. The record carries the count times 1, 60 or 3600.
enum Unit { kSeconds = 0, kMinutes = 1, kHours = 2 };

// Each field is compared on its own, spares included, so a failure names the field that differs.
void ExpectFields(const Fields& got, const Fields& want) {
  EXPECT_EQ(got.mode, want.mode);
  EXPECT_EQ(got.spare4, want.spare4);
  EXPECT_EQ(got.oncePerHourMask, want.oncePerHourMask);
  EXPECT_EQ(got.delaySeconds, want.delaySeconds);
  EXPECT_EQ(got.preFlushSeconds, want.preFlushSeconds);
  EXPECT_EQ(got.warmupSeconds, want.warmupSeconds);
  EXPECT_EQ(got.flushSeconds, want.flushSeconds);
  EXPECT_EQ(got.sampleSeconds, want.sampleSeconds);
  EXPECT_EQ(got.intervalSeconds, want.intervalSeconds);
  EXPECT_EQ(got.baud, want.baud);
  EXPECT_EQ(got.portType, want.portType);
  EXPECT_EQ(got.dataBits, want.dataBits);
  EXPECT_EQ(got.parity, want.parity);
  EXPECT_EQ(got.cutOff, want.cutOff);
  EXPECT_EQ(got.analogState, want.analogState);
  EXPECT_EQ(got.pumpState, want.pumpState);
  EXPECT_EQ(got.spare168, want.spare168);
  EXPECT_EQ(got.analogRateHz, want.analogRateHz);
  EXPECT_EQ(got.outputFormat, want.outputFormat);
  EXPECT_EQ(got.fileFormat, want.fileFormat);
  EXPECT_EQ(got.spare176, want.spare176);
  EXPECT_EQ(got.autoStart, want.autoStart);
  EXPECT_EQ(got.spare182, want.spare182);
  EXPECT_EQ(got.timeSource, want.timeSource);
  EXPECT_EQ(got.spare188, want.spare188);
}

// What ChooseFullPage() sends: every port off, the host port at 9600, the durations at
// their start count of 5 seconds, the cut-off and rate at their start positions.
Fields FullPageFields() {
  // Fields not set here keep SetupFields' defaults, and ExpectFields then demands those defaults
  // of the sent record.
  Fields f;
  f.delaySeconds = f.preFlushSeconds = f.warmupSeconds = f.flushSeconds = 5;
  f.sampleSeconds = f.intervalSeconds = 5;
  f.baud[0] = 9600;
  f.dataBits.fill(8);
  f.cutOff.fill(65);
  f.analogRateHz = 1;
  return f;
}

class SendSetup : public ::testing::Test {
 protected:
  // Options is static so it can be called in the initializer list. Members are built in
  // declaration order, so h.clock and then the simulator exist before COM1 is mapped to its slave
  // path.
  SendSetup() : sim(h.clock, Options()), com1(1, sim.SlavePath()) {
    h.between = [this] { sim.Service(); };
    main().LoggerPortCB->UserChoose(1);  // COM1 at 9600, the simulator's speed
    EXPECT_TRUE(kvlink::IsPortOpen(0));
  }
  static sim::SimOptions Options() {
    sim::SimOptions o;
    o.statusIntervalMs = 0;  // statuses only when a test sends one
    return o;
  }
  forms::TForm1& main() { return h.main(); }
  // The order matches the duration up-downs in EveryControlArrivesInItsField, where Units()[k] is
  // paired with durations[k].
  std::array<ComboBox*, 6> Units() {
    auto& f = main();
    return {f.DelayCombo, f.PreFlushCombo, f.WarmupCombo,
            f.FlushCombo, f.SampleCombo,   f.IntervalCombo};
  }
  // Every combo Send Setup reads gets an item, as an operator would leave them.
  void ChooseFullPage() {
    // The time source, the up-downs and the check boxes are not touched. Each test sets them
    // itself or keeps what the last case in its loop left.
    auto& f = main();
    f.ModeCB->SetItemIndex(0);
    for (int n = 1; n <= 8; ++n) SetPort(n, tOff, kOff);
    for (int n = 1; n <= 7; ++n) f.CBAnalog[n]->SetItemIndex(0);
    for (int n = 1; n <= 4; ++n) f.CBPump[n]->SetItemIndex(0);
    f.CBHostPortSetup->SetItemIndex(k9600);
    f.OutputCB->SetItemIndex(0);
    f.FileCB->SetItemIndex(0);
    for (ComboBox* unit : Units()) unit->SetItemIndex(kSeconds);
  }
  void SetPort(int n, int type, int line) {
    main().ComboMeter[n]->SetItemIndex(type);
    main().CBPortSetup[n]->SetItemIndex(line);
  }
  // Presses the button and returns the setup the simulator took from it.
  Fields Send(toolkit::Button* button = nullptr) {
    // The setup counts as arrived once the simulator's list of received setups grows, waiting up
    // to 500. On a timeout an empty Fields is returned, so the field checks fail instead of
    // reading from an empty list.
    const size_t before = sim::ReceivedSetups(sim).size();
    (button ? button : main().BTSendSetup1)->UserClick();
    const bool arrived = h.RunUntil([&] { return sim::ReceivedSetups(sim).size() > before; }, 500);
    EXPECT_TRUE(arrived) << "no setup reached the logger";
    return arrived ? sim::ReceivedSetups(sim).back() : Fields{};
  }
  // Presses Send Setup and expects the abort box and nothing on the wire.
  void ExpectRefused() {
    // A fatal check here ends only this helper, and the caller keeps running. The wire byte count
    // taken before the press must be unchanged after 100 of harness time.
    h.dialogs.boxes.clear();
    const size_t wireBefore = sim.Received().size();
    main().BTSendSetup1->UserClick();
    h.Run(100);
    ASSERT_EQ(h.dialogs.boxes.size(), 1u);
    EXPECT_EQ(h.dialogs.boxes[0].caption, kAbortCaption);
    EXPECT_EQ(h.dialogs.boxes[0].text, kAbortText);
    EXPECT_EQ(h.dialogs.boxes[0].buttons, toolkit::Buttons::OK);
    EXPECT_EQ(sim.Received().size(), wireBefore) << "nothing is sent";
  }
  // The logger's status with this meter type, shown.
  void ShowMeterType(int16_t meterType) {
    // This fixture sends no statuses on its own, so one is pushed now. The wait lasts until the
    // status display holds the new meter type.
    sim.Update([meterType](sim::LoggerModel& m) { m.status.meterType = meterType; });
    sim.SendStatusNow();
    ASSERT_TRUE(
        h.RunUntil([&] { return monitor::StatusDisplay.LoggerMeterType == meterType; }, 2000));
  }

  AppHarness h;
  sim::SimLogger sim;
  testsupport::ComMapping com1;
};

TEST_F(SendSetup, AtStartNothingIsChosenSoItIsRefused) {
  // Every combo starts with no item, so the check fails at once. Only an exclamation beep is
  // recorded, and the time source keeps the 2 that a completed send would reset.
  main().TimeSourceCB->SetItemIndex(2);
  ExpectRefused();
  EXPECT_EQ(h.dialogs.beeps, std::vector<toolkit::BeepKind>{toolkit::BeepKind::Exclamation});
  EXPECT_EQ(main().TimeSourceCB->ItemIndex(), 2) << "nothing is changed";
}

TEST_F(SendSetup, AnyComboLeftWithoutAnItemRefusesAndChangesNothing) {
  using Pick = std::function<ComboBox*(forms::TForm1&)>;
  const struct Case {
    const char* what;
    Pick combo;
  } cases[] = {
      {"ModeCB", [](forms::TForm1& f) { return f.ModeCB; }},
      {"ComboMeter3", [](forms::TForm1& f) { return f.ComboMeter[3]; }},
      {"CBPort8Setup", [](forms::TForm1& f) { return f.CBPortSetup[8]; }},
      {"CBAnalog7", [](forms::TForm1& f) { return f.CBAnalog[7]; }},
      {"CBPump4", [](forms::TForm1& f) { return f.CBPump[4]; }},
      {"CBHostPortSetup", [](forms::TForm1& f) { return f.CBHostPortSetup; }},
      {"OutputCB", [](forms::TForm1& f) { return f.OutputCB; }},
      {"FileCB", [](forms::TForm1& f) { return f.FileCB; }},
      {"DelayCombo", [](forms::TForm1& f) { return f.DelayCombo; }},
      {"PreFlushCombo", [](forms::TForm1& f) { return f.PreFlushCombo; }},
      {"WarmupCombo", [](forms::TForm1& f) { return f.WarmupCombo; }},
      {"FlushCombo", [](forms::TForm1& f) { return f.FlushCombo; }},
      {"SampleCombo", [](forms::TForm1& f) { return f.SampleCombo; }},
      {"IntervalCombo", [](forms::TForm1& f) { return f.IntervalCombo; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a full page and clears one combo, so the refusal is tied to that combo
    // alone.
    ChooseFullPage();
    // Left alone by a refusal: the rate a qm2 port would raise, 20 Hz in a slow mode,
    // port 1 of a fixed-line meter, the time source.
    SetPort(2, tQm2, k9600);
    main().UDAnalogRate->SetPosition(1);
    main().TimeSourceCB->SetItemIndex(3);
    c.combo(main())->SetItemIndex(-1);
    ExpectRefused();
    // The refusal leaves the rate at 1, although the qm2 port at 9600 would have raised it, and
    // leaves the time source at 3.
    EXPECT_EQ(main().UDAnalogRate->Position(), 1);
    EXPECT_EQ(main().TimeSourceCB->ItemIndex(), 3);
  }
  // Neither the time source nor the check box is asked for.
  ChooseFullPage();
  main().TimeSourceCB->SetItemIndex(-1);
  ExpectFields(Send(), FullPageFields());
}

TEST_F(SendSetup, BothButtonsSendTheSameSetup) {
  ChooseFullPage();
  // Each button is pressed on the same page and must yield the full-page record.
  for (toolkit::Button* button : {main().BTSendSetup1, main().BTSendSetup2}) {
    SCOPED_TRACE(button->Name());
    ExpectFields(Send(button), FullPageFields());
  }
  EXPECT_TRUE(h.dialogs.boxes.empty());
}

TEST_F(SendSetup, EveryControlArrivesInItsField) {
  ChooseFullPage();
  auto& f = main();
  f.ModeCB->SetItemIndex(1);  // Moored Mode
  SetPort(1, tAscii, k9600);
  SetPort(2, tQm2, k4800);
  SetPort(3, tPump, k9600);
  SetPort(4, tBinary, k115200);
  SetPort(5, tGps, k9600E7);
  SetPort(6, tSbe, k38400);
  SetPort(7, tWake, k57600);
  SetPort(8, tKvTest, k600);
  f.CBHostPortSetup->SetItemIndex(k19200);
  f.CBAnalog[1]->SetItemIndex(1);
  f.CBAnalog[2]->SetItemIndex(2);
  f.CBAnalog[7]->SetItemIndex(1);
  f.CBPump[1]->SetItemIndex(1);
  f.CBPump[4]->SetItemIndex(11);  // Purge 5000 ms
  f.SOPH[2]->SetChecked(true);
  f.AOPH[1]->SetChecked(true);
  f.POPH[4]->SetChecked(true);
  f.UDLVCutOff->SetPosition(120);
  f.UDAnalogRate->SetPosition(5);
  f.OutputCB->SetItemIndex(11);
  f.FileCB->SetItemIndex(1);
  f.CBAutoStart->SetChecked(true);
  const struct Duration {
    toolkit::UpDown* count;
    int unit;
  } durations[] = {{f.DelayUD, kMinutes}, {f.PreFlushUD, kSeconds}, {f.WarmupUD, kHours},
                   {f.FlushUD, kSeconds}, {f.SampleUD, kSeconds},   {f.IntervalUD, kHours}};
  // Counts line up with durations and with Units() by index k. The Sample and Interval counts of
  // 10000 go out as 10000 seconds and as 10000 hours.
  const int32_t counts[] = {3, 7, 2, 0, 10000, 10000};
  for (size_t k = 0; k < 6; ++k) {
    durations[k].count->SetPosition(counts[k]);
    Units()[k]->SetItemIndex(durations[k].unit);
  }

  Fields want;
  want.mode = 1;
  // Bits 1, 8 and 19 come from the SOPH[2], AOPH[1] and POPH[4] boxes checked above.
  want.oncePerHourMask = (1u << 1) | (1u << 8) | (1u << 19);
  // 3 minutes is 180 seconds, 2 hours of warmup is 7200, and 10000 hours of interval is 36000000.
  want.delaySeconds = 180;
  want.preFlushSeconds = 7;
  want.warmupSeconds = 7200;
  want.flushSeconds = 0;
  want.sampleSeconds = 10000;
  want.intervalSeconds = 36000000;
  // Index 0 of the port arrays is the host port, here 19200. Port 3 is a pump, so its line goes
  // out as baud 0 with 7 data bits. Port 5's 9600E7 item goes out as 9600, 7 bits, parity 2.
  want.baud = {19200, 9600, 4800, 0, 115200, 9600, 38400, 57600, 600};
  want.portType = {0, 3, 1, 7, 4, 6, 9, 12, 11};
  want.dataBits = {8, 8, 8, 7, 8, 7, 8, 8, 8};
  want.parity = {0, 0, 0, 0, 0, 2, 0, 0, 0};
  // The one cut-off position fills every entry, the host port's included.
  want.cutOff.fill(120);
  want.analogState = {0, 1, 2, 0, 0, 0, 0, 1};
  want.pumpState = {1, 0, 0, 11};
  want.analogRateHz = 5;
  want.outputFormat = 11;
  want.fileFormat = 1;
  want.autoStart = 1;
  ExpectFields(Send(), want);
  EXPECT_TRUE(h.dialogs.boxes.empty());
}

TEST_F(SendSetup, TheRateIsRaisedForQmPortsAndHeldTo8HzOutsideTheFastModes) {
  struct Port {
    int n, type, line;
  };
  const struct Case {
    const char* what;
    std::vector<Port> ports;
    int mode;
    int fileFormat;
    int32_t rate;
    int16_t sent;
    const char* label;  // when the rate changed
    Color colour;
  } cases[] = {
      {"two qm2 ports at 9600",
       {{2, tQm2, k9600}, {5, tQm2, k9600}},
       0,
       0,
       1,
       2,
       "2 Hz   500 ms",
       Color::clSilver},
      {"qm2 switched on", {{4, tQm2, kOn}}, 0, 0, 1, 2, "2 Hz   500 ms", Color::clSilver},
      {"qm5 off", {{3, tQm5, kOff}}, 0, 0, 1, 1, nullptr, Color::clSilver},
      {"qm5 at 19200", {{6, tQm5, k19200}}, 0, 0, 2, 4, "4 Hz   250 ms", Color::clSilver},
      {"qm2 and qm5",
       {{1, tQm2, k9600}, {8, tQm5, k1200}},
       0,
       0,
       1,
       4,
       "4 Hz   250 ms",
       Color::clSilver},
      {"qm5 never lowers", {{2, tQm5, k9600}}, 0, 0, 6, 6, nullptr, Color::clSilver},
      {"qm2 off beside an ASCII port",
       {{2, tAscii, k9600}, {3, tQm2, kOff}},
       0,
       0,
       1,
       1,
       nullptr,
       Color::clSilver},
      {"profile 20 Hz", {}, 0, 0, 20, 8, "8 Hz   125 ms", Color::clSilver},
      {"profile 20 Hz stored", {}, 0, 1, 20, 8, "8 Hz   125 ms", Color::clRed},
      {"moored 9 Hz", {}, 1, 0, 9, 8, "8 Hz   125 ms", Color::clSilver},
      {"polled moored 8 Hz", {}, 12, 0, 8, 8, nullptr, Color::clSilver},
      {"real time 20 Hz", {}, 2, 0, 20, 20, nullptr, Color::clSilver},
      {"analog 20 Hz", {}, 3, 0, 20, 20, nullptr, Color::clSilver},
      {"run logger port 1, 12 Hz", {}, 4, 0, 12, 8, "8 Hz   125 ms", Color::clSilver},
  };
  // A qm2 port with any line but off lifts the rate to at least 2 Hz, and a qm5 port with a line
  // lifts it to at least 4 Hz; neither lowers it. Modes 0, 1 and 4 cap the rate at 8 Hz. Modes 2
  // and 3 let 20 Hz through, and mode 12 sends 8 Hz as it is.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChooseFullPage();
    for (const Port& p : c.ports) SetPort(p.n, p.type, p.line);
    main().ModeCB->SetItemIndex(c.mode);
    main().FileCB->SetItemIndex(c.fileFormat);
    main().UDAnalogRate->SetPosition(c.rate);
    // The stale caption shows whether the label was rewritten. Only a changed rate redraws it, and
    // with file format 1 the capped 8 Hz shows red.
    main().LBAnalogRate->SetCaption("as shown before");
    // The setup is marked current first, so the check below proves that sending, raising or
    // capping leaves that mark alone.
    main().SetSetupCurrent(1);
    EXPECT_EQ(Send().analogRateHz, c.sent);
    EXPECT_EQ(main().UDAnalogRate->Position(), c.sent);
    if (c.label) {
      EXPECT_EQ(main().LBAnalogRate->Caption(), c.label);
      EXPECT_EQ(main().LBAnalogRate->GetColor(), c.colour);
    } else {
      EXPECT_EQ(main().LBAnalogRate->Caption(), "as shown before");
    }
    EXPECT_EQ(main().PStore->Caption(), "Setup is Current") << "sending marks nothing";
  }
}

TEST_F(SendSetup, PumpPortsAreOffOrOnAndOnIsOffElsewhere) {
  const struct Case {
    const char* what;
    int type, line;
    int32_t baud;
    int16_t dataBits, parity;
  } cases[] = {
      {"pump at 9600", tPump, k9600, 0, 7, 0},
      {"pump at 4800 7E1", tPump, k4800E7, 0, 7, 0},
      {"pump on", tPump, kOn, 0, 7, 0},
      {"pump off", tPump, kOff, 0, 8, 0},
      {"ASCII on", tAscii, kOn, 0, 8, 0},
      {"qm2 on", tQm2, kOn, 0, 8, 0},
      {"ASCII 9600 7E1", tAscii, k9600E7, 9600, 7, 2},
      {"ASCII 115200", tAscii, k115200, 115200, 8, 0},
      {"off type keeps its line", tOff, k19200, 19200, 8, 0},
  };
  // A pump port with any line but off goes out as baud 0 at 7 data bits, and an off line at 8
  // bits. The on item on a qm2 or ASCII port also gives baud 0, but at 8 bits. An off type still
  // sends its line.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChooseFullPage();
    SetPort(4, c.type, c.line);
    const Fields got = Send();
    EXPECT_EQ(got.portType[4], c.type);
    EXPECT_EQ(got.baud[4], c.baud);
    EXPECT_EQ(got.dataBits[4], c.dataBits);
    EXPECT_EQ(got.parity[4], c.parity);
    EXPECT_EQ(main().CBPortSetup[4]->ItemIndex(), c.line) << "the combo is left as it was";
  }
}

TEST_F(SendSetup, TheHostPortTakesItsOwnCombo) {
  const struct Case {
    int code;
    int32_t baud;
    int16_t dataBits, parity;
  } cases[] = {
      {kOff, 0, 8, 0}, {k4800E7, 4800, 7, 2}, {k9600E7, 9600, 7, 2}, {k115200, 115200, 8, 0}};
  // The host entry's type always goes out as 0. Its off item gives baud 0 at 8 bits, and the 7E1
  // items give parity 2.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ChooseFullPage();
    main().CBHostPortSetup->SetItemIndex(c.code);
    const Fields got = Send();
    EXPECT_EQ(got.portType[0], 0);
    EXPECT_EQ(got.baud[0], c.baud);
    EXPECT_EQ(got.dataBits[0], c.dataBits);
    EXPECT_EQ(got.parity[0], c.parity);
  }
}

TEST_F(SendSetup, AFixedLineMeterSendsPort1At19200AndShowsIt) {
  const struct Case {
    int16_t meterType;
    int type, line;
    int16_t sentType;
    int32_t baud;
    const char* shown;
  } cases[] = {
      {3, tAscii, k1200, 1, 19200, "19200"},  {3, tOff, k1200, 0, 19200, "19200"},
      {1, tBinary, k9600, 4, 19200, "19200"}, {1, tPump, kOn, 1, 19200, "19200"},
      {3, tQm5, kOff, 1, 19200, "19200"},     {1, tOff, kOff, 0, 19200, "19200"},
      {2, tAscii, k1200, 3, 1200, "1200"},    {2, tPump, k9600, 7, 0, "9600"},
  };
  // With meter type 1 or 3 reported, port 1 goes out at 19200 whatever line was chosen, and its
  // combo is changed to show it. Any type but off or binary goes out as 1. With meter type 2 the
  // port follows the usual rules, so a pump at 9600 still sends baud 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "meter " << c.meterType << " type " << c.type);
    // The meter type is shown before the page is filled, and each case replaces the last case's
    // type.
    ShowMeterType(c.meterType);
    ChooseFullPage();
    SetPort(1, c.type, c.line);
    const Fields got = Send();
    EXPECT_EQ(got.portType[1], c.sentType);
    EXPECT_EQ(got.baud[1], c.baud);
    EXPECT_EQ(got.parity[1], 0);
    EXPECT_EQ(main().CBPortSetup[1]->Text(), c.shown);
  }
}

TEST_F(SendSetup, TheOncePerHourMaskGoesOnlyInTheMooredModes) {
  const struct Case {
    int mode;
    uint32_t mask;
  } cases[] = {{1, 0x00080102u}, {12, 0x00080102u}, {0, 0}, {2, 0}, {3, 0}, {11, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ChooseFullPage();
    main().ModeCB->SetItemIndex(c.mode);
    // Checked whether or not they are shown.
    main().SOPH[2]->SetChecked(true);
    main().AOPH[1]->SetChecked(true);
    main().POPH[4]->SetChecked(true);
    // The boxes stay hidden in every case, moored modes included, so the mask comes from their
    // checks alone.
    ASSERT_FALSE(main().POPH[4]->Visible());
    EXPECT_EQ(Send().oncePerHourMask, c.mask);
  }
}

// A count held from code (as a received setup leaves it) can lie far outside the
// up-down's range: a duration whose seconds do not fit the record's field is refused.
TEST_F(SendSetup, ADurationBeyond32BitsIsRefused) {
  const struct Case {
    int32_t count;
    int unit;
    bool sent;
    int32_t seconds;
  } cases[] = {
      {596523, kHours, true, 2147482800},       {596524, kHours, false, 0},
      {-596523, kHours, true, -2147482800},     {-596524, kHours, false, 0},
      {35791394, kMinutes, true, 2147483640},   {35791395, kMinutes, false, 0},
      {2147483647, kSeconds, true, 2147483647}, {-2147483647 - 1, kSeconds, true, -2147483647 - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " unit " << c.unit);
    ChooseFullPage();
    main().IntervalUD->SetPosition(c.count);
    main().IntervalCombo->SetItemIndex(c.unit);
    if (c.sent) {
      EXPECT_EQ(Send().intervalSeconds, c.seconds);
    } else {
      // The time source is set here, so its staying at 1 shows the refusal came before any of the
      // setup was applied.
      main().TimeSourceCB->SetItemIndex(1);
      ExpectRefused();
      EXPECT_EQ(main().TimeSourceCB->ItemIndex(), 1) << "nothing is changed";
    }
  }
}

TEST_F(SendSetup, RealTimeOutputWithStorageWarnsThenSends) {
  const struct Case {
    int output, file;
    bool warned;
  } cases[] = {{2, 1, true}, {2, 0, false}, {1, 1, false}, {3, 1, false}, {0, 1, false}};
  // Only output 2 with file format 1 brings up the memory-full warning, and the setup still goes
  // out with those values.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "output " << c.output << " file " << c.file);
    h.dialogs.boxes.clear();
    ChooseFullPage();
    main().OutputCB->SetItemIndex(c.output);
    main().FileCB->SetItemIndex(c.file);
    const Fields got = Send();
    EXPECT_EQ(got.outputFormat, c.output);
    EXPECT_EQ(got.fileFormat, c.file);
    EXPECT_EQ(h.dialogs.CountCaption(kMemoryFullCaption), c.warned ? 1 : 0);
  }
}

// The box lets the timers run; what goes out is the setup as it stood at the press,
// even when a setup from the logger arrives in between.
TEST_F(SendSetup, TheWarningBoxHoldsTheSendAndASetupArrivingMeanwhileChangesNothing) {
  ChooseFullPage();
  main().OutputCB->SetItemIndex(2);
  main().FileCB->SetItemIndex(1);
  // The simulator's first spare group is changed, so the fetch made during the box can be told
  // apart from the page.
  sim.Update([](sim::LoggerModel& m) { m.setup.spare4 = {9, 8, 7, 6}; });
  bool heldBack = false;
  // Runs while the warning box is open. It fetches a setup, waits until offset 4 of the store
  // holds that setup's first spare byte, and then notes whether the simulator has received any
  // setup yet.
  h.dialogs.whileOpen = [&](const testsupport::RecordedBox& box) {
    if (box.caption != kMemoryFullCaption) return;
    main().BTGetSetup1->UserClick();
    EXPECT_TRUE(h.RunUntil([] { return kvlink::Receive.SetupPacketBuffer[4] == 9; }, 1500));
    heldBack = sim::ReceivedSetups(sim).empty();
  };
  const Fields got = Send();
  ASSERT_EQ(h.dialogs.CountCaption(kMemoryFullCaption), 1);
  const auto& box = h.dialogs.boxes.back();
  EXPECT_EQ(box.text,
            "Using the Logger Output AND Recording Data internally will cause the Logger to Turn "
            "OFF as the internal memory becomes full!");
  EXPECT_EQ(box.buttons, toolkit::Buttons::OK);
  EXPECT_TRUE(heldBack) << "nothing goes out while the box is open";
  EXPECT_EQ(kvlink::Receive.SetupPacketBuffer[4], 9) << "the setup arrived meanwhile";
  // The sent record still has the page's fields and zero spares, so the setup that arrived during
  // the box did not feed into it.
  Fields want = FullPageFields();
  want.outputFormat = 2;
  want.fileFormat = 1;
  ExpectFields(got, want);
}

TEST_F(SendSetup, SparesAreZeroUntilASetupIsReceivedThenEchoed) {
  ChooseFullPage();
  // Before any setup is received, every spare goes out as zero.
  ExpectFields(Send(), FullPageFields());

  // The logger's setup differs from the page in every field.
  Fields logger;
  logger.mode = 3;
  logger.spare4 = {0xDE, 0xAD, 0xBE, 0xEF};
  logger.oncePerHourMask = 0;
  logger.delaySeconds = logger.preFlushSeconds = logger.warmupSeconds = 60;
  logger.flushSeconds = logger.sampleSeconds = logger.intervalSeconds = 7200;
  logger.baud = {9600, 4800, 4800, 4800, 4800, 4800, 4800, 4800, 4800};
  logger.portType.fill(3);
  logger.portType[0] = 0;
  logger.dataBits.fill(8);
  logger.parity.fill(0);
  logger.cutOff.fill(100);
  logger.analogState = {0, 1, 1, 1, 1, 1, 1, 1};
  logger.pumpState = {1, 1, 1, 1};
  logger.spare168 = {0x16, 0x80};
  logger.analogRateHz = 3;
  logger.outputFormat = 3;
  logger.fileFormat = 1;
  logger.spare176 = {1, 2, 3, 4};
  logger.autoStart = 1;
  logger.spare182 = {0xFF, 0, 0xFF, 0};
  logger.timeSource = 2;
  logger.spare188 = {0x18, 0x8F};
  sim.Update([&logger](sim::LoggerModel& m) { m.setup = logger; });
  main().BTGetSetup1->UserClick();
  const std::vector<uint8_t> record = sim::EncodeSetup(logger);
  // Waits until the store holds the encoded logger record byte for byte, then runs on so the timer
  // can copy it to the pages.
  ASSERT_TRUE(h.RunUntil(
      [&] {
        return std::equal(record.begin(), record.end(), kvlink::Receive.SetupPacketBuffer.begin());
      },
      1000));
  h.Run(1100);  // long enough for the page to show it

  // The operator sets every control back.
  ChooseFullPage();
  main().UDLVCutOff->SetPosition(65);
  main().UDAnalogRate->SetPosition(1);
  for (auto* ud : {main().DelayUD, main().PreFlushUD, main().WarmupUD, main().FlushUD,
                   main().SampleUD, main().IntervalUD})
    ud->SetPosition(5);
  for (int n = 1; n <= 8; ++n) main().SOPH[n]->SetChecked(false);
  for (int n = 1; n <= 7; ++n) main().AOPH[n]->SetChecked(false);
  for (int n = 1; n <= 4; ++n) main().POPH[n]->SetChecked(false);
  main().CBAutoStart->SetChecked(false);
  // Only the five spare groups come from the received setup; every field the page controls comes
  // from the page.
  Fields want = FullPageFields();
  want.spare4 = logger.spare4;
  want.spare168 = logger.spare168;
  want.spare176 = logger.spare176;
  want.spare182 = logger.spare182;
  want.spare188 = logger.spare188;
  ExpectFields(Send(), want);
}

TEST_F(SendSetup, TheTimeSourceIsResetAndSentAsInternal) {
  // Whatever the combo shows, the setup goes out with time source 0, and the combo is set back to
  // 0.
  for (int shown : {3, 1, 0}) {
    SCOPED_TRACE(shown);
    ChooseFullPage();
    main().TimeSourceCB->SetItemIndex(shown);
    EXPECT_EQ(Send().timeSource, 0);
    EXPECT_EQ(main().TimeSourceCB->ItemIndex(), 0);
  }
}

TEST_F(SendSetup, AClosedLoggerPortSendsNothingAndSaysNothing) {
  ChooseFullPage();
  main().TimeSourceCB->SetItemIndex(3);
  // With the port closed, Send Setup still builds the setup, as the time source reset shows, but
  // writes nothing and shows no box.
  main().CloseLoggerPort();
  ASSERT_FALSE(kvlink::IsPortOpen(0));
  main().BTSendSetup1->UserClick();
  h.Run(200);
  EXPECT_TRUE(sim.Received().empty());
  EXPECT_TRUE(h.dialogs.boxes.empty());
  EXPECT_EQ(main().TimeSourceCB->ItemIndex(), 0) << "the setup was still built";
}

// A logger that has stopped reading: the setup gives up after its wire time and the
// margin, and Send Setup says the setup was not sent whole. Once the far end reads
// again, the next press goes out whole, and nothing is said.
TEST_F(SendSetup, ASetupTheLoggerDoesNotTakeIsSaidNotToHaveBeenSent) {
  // This pty is not read until the checks below, so whatever is written to it stays queued.
  testsupport::Pty stalled;
  testsupport::ComMapping com2(2, stalled.SlavePath());
  main().LoggerPortCB->UserChoose(2);
  main().LoggerSetupCB->UserChoose(k1200);
  // Choosing the 1200 item sets the slave's line speed, which the box text below names.
  ASSERT_EQ(stalled.SlaveBaud(), 1200);
  ChooseFullPage();
  // Writes to the logger port's descriptor until no more is taken, so no byte of the setup can go
  // out.
  const size_t filled = testsupport::FillUntilFull(kvlink::PortSlots[0].port.Fd());
  ASSERT_GT(filled, 0u);
  main().BTSendSetup1->UserClick();
  // The press returns with a single box, whose text names the port, its baud, and that 0 of the
  // 192 record bytes went.
  ASSERT_EQ(h.dialogs.boxes.size(), 1u);
  EXPECT_EQ(h.dialogs.boxes[0].caption, "Logger Port Write Timed Out");
  const std::string& text = h.dialogs.boxes[0].text;
  EXPECT_NE(text.find("The logger port (COM2 @ 1200 Baud) took no more within the time its "
                      "bytes need on the line: the setup was not sent whole, 0 of its 192 "
                      "bytes went out."),
            std::string::npos)
      << text;

  // Draining exactly the filler bytes and then finding nothing shows the setup added no bytes.
  EXPECT_EQ(stalled.ReadFor(filled, 5000).size(), filled);
  EXPECT_TRUE(stalled.ReadFor(1, 100).empty()) << "nothing of the setup went";
  // With the far end read, the next press writes all 192 bytes and adds no box.
  main().BTSendSetup1->UserClick();
  const std::vector<uint8_t> sent = stalled.ReadFor(192, 5000);
  ASSERT_EQ(sent.size(), 192u);
  EXPECT_EQ(sent[0], 1);
  EXPECT_EQ(sent[1], 1);
  EXPECT_EQ(h.dialogs.boxes.size(), 1u);
}

}  // namespace
