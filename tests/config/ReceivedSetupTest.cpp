// A setup the logger sent, as the pages show it: written into the setup store by the
// simulated logger's own encoder and shown by the next Timer475ms tick, or fetched from
// the simulated logger over a pty with Get Setup.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "link/LinkStatistics.h"
#include "link/PortSlots.h"
#include "link/ReceiveStep.h"
#include "sim/SimEncoder.h"
#include "sim/SimLogger.h"
#include "support/AppHarness.h"

namespace {

using testsupport::AppHarness;
using toolkit::Color;

// Every port off at 8 data bits, the host port at 9600, a plain real-time setup.
sim::SetupFields BaseSetup() {
  // Tests start from this record and change only the fields they check, so each case differs from
  // a known setup in those fields alone.
  sim::SetupFields f;
  f.mode = 2;
  f.dataBits.fill(8);
  f.baud[0] = 9600;
  f.cutOff.fill(105);
  f.analogRateHz = 1;
  f.sampleSeconds = 60;
  f.intervalSeconds = 3600;
  return f;
}

class ReceivedSetup : public ::testing::Test {
 protected:
  forms::TForm1& main() { return h.main(); }
  // The record in the setup store as the receive step leaves it, then the next tick.
  void Receive(const sim::SetupFields& f) {
    // The encoded record must fill the store's buffer exactly. On a size mismatch the ASSERT
    // returns from Receive only, and the calling test goes on with the store unchanged.
    const std::vector<uint8_t> record = sim::EncodeSetup(f);
    ASSERT_EQ(record.size(), kvlink::Receive.SetupPacketBuffer.size());
    std::copy(record.begin(), record.end(), kvlink::Receive.SetupPacketBuffer.begin());
    // Sets the flag the receive step would set once a whole setup is in. The tick is what copies
    // the store onto the pages, and the last check proves it took the record by clearing the flag.
    kvlink::Receive.SetupReceived = 1;
    main().Timer475ms->Tick();
    ASSERT_EQ(kvlink::Receive.SetupReceived, 0);
  }

  AppHarness h;
};

TEST_F(ReceivedSetup, DurationsShowTheLargestUnitThatDividesThem) {
  struct Case {
    int32_t seconds;
    int32_t count;
    const char* unit;
  };
  const Case cases[] = {
      {7200, 2, "Hours"},  {90, 90, "Seconds"},        {120, 2, "Minutes"},
      {0, 0, "Seconds"},   {3600, 1, "Hours"},         {5400, 90, "Minutes"},
      {59, 59, "Seconds"}, {36000000, 10000, "Hours"}, {86399, 86399, "Seconds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    sim::SetupFields f = BaseSetup();
    // Every duration gets the same seconds, so one case checks all six up-down and unit pairs.
    f.delaySeconds = f.preFlushSeconds = f.warmupSeconds = c.seconds;
    f.flushSeconds = f.sampleSeconds = f.intervalSeconds = c.seconds;
    Receive(f);
    // The pairs are listed in the same order as the duration fields set above.
    const std::array<std::pair<toolkit::UpDown*, toolkit::ComboBox*>, 6> pairs{{
        {main().DelayUD, main().DelayCombo},
        {main().PreFlushUD, main().PreFlushCombo},
        {main().WarmupUD, main().WarmupCombo},
        {main().FlushUD, main().FlushCombo},
        {main().SampleUD, main().SampleCombo},
        {main().IntervalUD, main().IntervalCombo},
    }};
    for (const auto& [count, unit] : pairs) {
      SCOPED_TRACE(count->Name());
      EXPECT_EQ(count->Position(), c.count);
      // The edit bound to the up-down must show the same count as its position.
      EXPECT_EQ(count->Associate()->Text(), std::to_string(c.count));
      EXPECT_EQ(unit->Text(), c.unit);
    }
  }
}

// 60 seconds becomes 1 Minutes and 7200 becomes 2 Hours, while 2 to 5 seconds stay in Seconds.
// Distinct values show that no duration lands in another duration's pair.
TEST_F(ReceivedSetup, EachDurationGoesToItsOwnPair) {
  sim::SetupFields f = BaseSetup();
  f.delaySeconds = 60;
  f.preFlushSeconds = 2;
  f.warmupSeconds = 3;
  f.flushSeconds = 4;
  f.sampleSeconds = 5;
  f.intervalSeconds = 7200;
  // What the operator typed is replaced, even by the count the up-down already holds.
  main().SampleEdit->UserType("5x");
  Receive(f);
  EXPECT_EQ(main().DelayEdit->Text(), "1");
  EXPECT_EQ(main().DelayCombo->Text(), "Minutes");
  EXPECT_EQ(main().PreFlushEdit->Text(), "2");
  EXPECT_EQ(main().WarmupEdit->Text(), "3");
  EXPECT_EQ(main().FlushEdit->Text(), "4");
  EXPECT_EQ(main().SampleEdit->Text(), "5");
  EXPECT_EQ(main().IntervalEdit->Text(), "2");
  EXPECT_EQ(main().IntervalCombo->Text(), "Hours");
}

// The host port's received baud and data bits pick the logger port's item code: 9600 at 7 bits is
// code 7 and 9600 at 8 bits is code 6. A zero, negative or unlisted baud such as 300 falls back to
// code 6. The logger combo's 7E1 items carry a space that the host combo's items lack.
TEST_F(ReceivedSetup, TheLoggerPortTakesTheHostPortsFormat) {
  struct Case {
    int32_t baud;
    int16_t dataBits;
    int code;
    const char* loggerItem;
    const char* hostItem;
  };
  const Case cases[] = {
      {9600, 7, 7, "9600, 7,E,1", "9600,7,E,1"},
      {9600, 8, 6, "9600", "9600"},
      {0, 8, 6, "9600", "9600"},  // the host port is never off
      {0, 7, 6, "9600", "9600"},
      {4800, 7, 5, "4800,7,E,1", "4800,7,E,1"},
      {4800, 8, 4, "4800", "4800"},
      {600, 8, 1, "600", "600"},
      {19200, 7, 8, "19200", "19200"},  // a baud with one format ignores the data bits
      {115200, 8, 11, "115200", "115200"},
      {300, 8, 6, "9600", "9600"},
      {-9600, 7, 6, "9600", "9600"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.baud << " baud, " << c.dataBits << " bits");
    sim::SetupFields f = BaseSetup();
    f.baud[0] = c.baud;
    f.dataBits[0] = c.dataBits;
    Receive(f);
    EXPECT_EQ(main().LoggerSetupCB->ItemIndex(), c.code);
    EXPECT_EQ(main().LoggerSetupCB->Text(), c.loggerItem);
    EXPECT_EQ(main().CBHostPortSetup->Text(), c.hostItem);
    // The logger slot records the same format code the combo shows.
    EXPECT_EQ(kvlink::PortSlots[kvlink::kLoggerSlot].formatCode, c.code);
  }
}

TEST_F(ReceivedSetup, PortRowsTakeTypeAndLine) {
  struct Case {
    int16_t type;
    int32_t baud;
    int16_t dataBits;
    int typeIndex;
    const char* line;
    const char* typeLabel;
  };
  // Port n shows case n - 1.
  const Case cases[8] = {
      {7, 0, 7, 7, "ON", "Pump"},
      {7, 0, 8, 7, "OFF", "Pump"},
      {13, 9600, 8, -1, "9600", "KV-Logger"},  // received only: no type item
      {14, 9600, 8, -1, "OFF", "OFF"},
      {0, 9600, 8, 0, "OFF", "Off"},
      {-1, 4800, 8, -1, "OFF", "OFF"},
      {3, 4800, 7, 3, "4800,7,E,1", "ASCII"},
      {1, 300, 8, 1, "9600", "qm2"},
  };
  // Port n takes case n - 1. Types 13, 14 and -1 have no item in the type combo, so it is left
  // unselected, yet the type label still names 13 and shows OFF for the others. A pump port at
  // baud 0 shows ON at 7 data bits and OFF at 8.
  sim::SetupFields f = BaseSetup();
  for (int n = 1; n <= 8; ++n) {
    f.portType[n] = cases[n - 1].type;
    f.baud[n] = cases[n - 1].baud;
    f.dataBits[n] = cases[n - 1].dataBits;
  }
  // Every label gets a stale caption first, so matching captions prove the received setup rewrote
  // each one.
  for (int n = 1; n <= 8; ++n) main().MTypeLabel[n]->SetCaption("old");
  Receive(f);
  for (int n = 1; n <= 8; ++n) {
    const Case& c = cases[n - 1];
    SCOPED_TRACE(testing::Message() << "port " << n << ", type " << c.type);
    EXPECT_EQ(main().ComboMeter[n]->ItemIndex(), c.typeIndex);
    EXPECT_EQ(main().CBPortSetup[n]->Text(), c.line);
    EXPECT_EQ(main().MTypeLabel[n]->Caption(), c.typeLabel);
  }
  // A type the combo cannot show leaves Send Setup's check failing until one is chosen.
  bool ok = true;
  // ok starts true and the check can only clear it, so false shows that an unselected type combo
  // is caught.
  main().CheckPortSetupComplete(ok);
  EXPECT_FALSE(ok);
}

// Only ports with a nonzero type count. In the first case ports 1 and 3 give 70 and 90, so 90 wins
// and shows as 9.0 V, the position being tenths of a volt. The position never drops below 65,
// whether every port is off or every active cut-off is lower.
TEST_F(ReceivedSetup, TheCutOffIsTheHighestOfTheActivePorts) {
  struct Case {
    const char* what;
    std::array<int16_t, 9> types;
    std::array<int16_t, 9> cutOffs;
    int32_t position;
    const char* label;
  };
  const Case cases[] = {
      {"ports 1 and 3 active, port 2 off",
       {0, 3, 0, 1, 0, 0, 0, 0, 0},
       {140, 70, 120, 90, 130, 130, 130, 130, 130},
       90,
       " 9.0 V"},
      {"all ports off", {}, {140, 140, 140, 140, 140, 140, 140, 140, 140}, 65, " 6.5 V"},
      {"below 6.5 V",
       {0, 3, 3, 3, 3, 3, 3, 3, 3},
       {0, 30, 0, -5, 64, 10, 20, 30, 40},
       65,
       " 6.5 V"},
      {"a type of no item counts as active",
       {0, 0, 0, 0, 0, 0, 0, 0, 13},
       {0, 0, 0, 0, 0, 0, 0, 0, 140},
       140,
       "14.0 V"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim::SetupFields f = BaseSetup();
    f.portType = c.types;
    f.cutOff = c.cutOffs;
    Receive(f);
    EXPECT_EQ(main().UDLVCutOff->Position(), c.position);
    EXPECT_EQ(main().LBLowVoltage->Caption(), c.label);
  }
}

TEST_F(ReceivedSetup, AnalogAndPumpStatesOutsideTheirItems) {
  sim::SetupFields f = BaseSetup();
  f.analogState = {9, 1, 5, 2, 0, -1, 3, 1};  // entry 0 is no channel
  f.pumpState = {3, 1, 0, 3};
  Receive(f);
  const int analog[8] = {0, 1, 0, 2, 0, 0, 0, 1};
  // Analog states 1 and 2 select their own item, while 0, 5, 3 and -1 all select item 0.
  for (int n = 1; n <= 7; ++n) EXPECT_EQ(main().CBAnalog[n]->ItemIndex(), analog[n]) << n;
  EXPECT_EQ(main().CBAnalog[2]->Text(), "Analog 2 OFF");
  // Pumps 1 to 3 have no item for state 3, so pump 1 is left unselected. Pump 4 has purge items
  // and shows that state.
  EXPECT_EQ(main().CBPump[1]->ItemIndex(), -1);
  EXPECT_EQ(main().CBPump[2]->Text(), "Pump 2 ON");
  EXPECT_EQ(main().CBPump[3]->Text(), "Pump 3 OFF");
  EXPECT_EQ(main().CBPump[4]->Text(), "Purge 1000 ms");

  // Pump 4 has an item 11 but none for 12, which leaves it unselected. The check after the loop
  // sees the state of the last pass.
  for (const auto& [state, item] : std::vector<std::pair<int16_t, int>>{{11, 11}, {12, -1}}) {
    f.pumpState[3] = state;
    Receive(f);
    EXPECT_EQ(main().CBPump[4]->ItemIndex(), item) << state;
  }
  EXPECT_EQ(main().CBPump[4]->ItemIndex(), -1);
}

// The caption is the rate and 1000 divided by it, truncated, so 7 Hz gives 142 ms. A rate of 0 or
// below shows as 1 Hz. With file format 1 the label is red at 7 and 20 Hz but silver at 6. With
// file format 0 or 2 it is yellow at 11 Hz, and silver at 10 Hz and at 7 Hz.
TEST_F(ReceivedSetup, TheRateLabelShowsTheReceivedRate) {
  struct Case {
    int16_t rate;
    int16_t fileFormat;
    int32_t position;
    const char* label;
    Color color;
  };
  const Case cases[] = {
      {0, 0, 1, "1 Hz  1000 ms", Color::clSilver},
      {-3, 0, 1, "1 Hz  1000 ms", Color::clSilver},
      {3, 0, 3, "3 Hz   333 ms", Color::clSilver},
      {7, 1, 7, "7 Hz   142 ms", Color::clRed},
      {6, 1, 6, "6 Hz   166 ms", Color::clSilver},
      {11, 0, 11, "11 Hz    90 ms", Color::clYellow},
      {10, 0, 10, "10 Hz   100 ms", Color::clSilver},
      {20, 1, 20, "20 Hz    50 ms", Color::clRed},
      // No file format selected: the rule for no storage.
      {11, 2, 11, "11 Hz    90 ms", Color::clYellow},
      {7, 2, 7, "7 Hz   142 ms", Color::clSilver},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz, file format " << c.fileFormat);
    sim::SetupFields f = BaseSetup();
    f.analogRateHz = c.rate;
    f.fileFormat = c.fileFormat;
    Receive(f);
    EXPECT_EQ(main().UDAnalogRate->Position(), c.position);
    EXPECT_EQ(main().LBAnalogRate->Caption(), c.label);
    EXPECT_EQ(main().LBAnalogRate->GetColor(), c.color);
    // Showing the rate never marks the setup not current.
    EXPECT_EQ(main().PStore->Caption(), "Setup is Current");
  }
}

// The highest codes with an item are mode 12, output 11, file 1 and time source 3. One above each,
// or -1, leaves the combo at -1 rather than clamping.
TEST_F(ReceivedSetup, CodesWithoutAnItemLeaveTheirComboUnselected) {
  struct Case {
    int16_t mode, output, file, timeSource;
    int modeIndex, outputIndex, fileIndex, timeSourceIndex;
  };
  const Case cases[] = {
      {12, 11, 1, 3, 12, 11, 1, 3},
      {0, 0, 0, 0, 0, 0, 0, 0},
      {13, 12, 2, 4, -1, -1, -1, -1},
      {-1, -1, -1, -1, -1, -1, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    sim::SetupFields f = BaseSetup();
    f.mode = c.mode;
    f.outputFormat = c.output;
    f.fileFormat = c.file;
    f.timeSource = c.timeSource;
    Receive(f);
    EXPECT_EQ(main().ModeCB->ItemIndex(), c.modeIndex);
    EXPECT_EQ(main().OutputCB->ItemIndex(), c.outputIndex);
    EXPECT_EQ(main().FileCB->ItemIndex(), c.fileIndex);
    EXPECT_EQ(main().TimeSourceCB->ItemIndex(), c.timeSourceIndex);
  }
}

// Stale captions are written first so the resets can be seen. Port 2's type 6 shows as GPS, and
// the ports with type 0 show Off.
TEST_F(ReceivedSetup, TheDataStatusPageStartsOver) {
  for (int n = 1; n <= 8; ++n) {
    main().MStatusLabel[n]->SetCaption("12 Hz");
    main().MFileSizeLabel[n]->SetCaption("640 K");
  }
  for (int n = 1; n <= 7; ++n) main().AnalogValue[n]->SetCaption("4.096");
  sim::SetupFields f = BaseSetup();
  f.portType[2] = 6;
  f.autoStart = 1;
  Receive(f);
  for (int n = 1; n <= 8; ++n) {
    EXPECT_EQ(main().MStatusLabel[n]->Caption(), "0") << n;
    EXPECT_EQ(main().MFileSizeLabel[n]->Caption(), "0 K") << n;
    EXPECT_EQ(main().MTypeLabel[n]->Caption(), n == 2 ? "GPS" : "Off") << n;
  }
  for (int n = 1; n <= 7; ++n) EXPECT_EQ(main().AnalogValue[n]->Caption(), "0.000") << n;
  EXPECT_TRUE(main().CBAutoStart->Checked());
  // An auto start of -1 leaves the box checked as 1 does; only 0 clears it.
  f.autoStart = -1;
  Receive(f);
  EXPECT_TRUE(main().CBAutoStart->Checked());
  f.autoStart = 0;
  Receive(f);
  EXPECT_FALSE(main().CBAutoStart->Checked());
}

// Serial port 2, analog channel 1 and pump 4.
constexpr uint32_t kMask = 0x2u | 0x100u | 0x80000u;

// In modes 1 and 12 the received mask checks and shows its boxes, and GetOncePerHourMask returns
// it unchanged. GroupBox7 sits at 168, and Button1 and Button4 show only in mode 12.
TEST_F(ReceivedSetup, TheMaskShowsOnlyInTheMooredModes) {
  for (int16_t mode : {1, 12}) {
    SCOPED_TRACE(mode);
    sim::SetupFields f = BaseSetup();
    f.mode = mode;
    f.oncePerHourMask = kMask;
    Receive(f);
    EXPECT_EQ(main().GetOncePerHourMask(), kMask);
    for (auto* box : {main().SOPH[2], main().AOPH[1], main().POPH[4]}) {
      EXPECT_TRUE(box->Checked()) << box->Name();
      EXPECT_TRUE(box->Visible()) << box->Name();
    }
    EXPECT_FALSE(main().SOPH[1]->Checked());
    EXPECT_TRUE(main().SOPH[1]->Visible());
    EXPECT_TRUE(main().SOPHLB1->Visible());
    EXPECT_TRUE(main().IntervalUD->Visible());
    EXPECT_TRUE(main().BTSleep->Visible());
    EXPECT_EQ(main().GroupBox7->Left(), 168);
    EXPECT_EQ(main().Button1->Visible(), mode == 12);
    EXPECT_EQ(main().Button4->Visible(), mode == 12);
  }

  // The same mask in a mode without the boxes: hidden and cleared, and nothing to send.
  sim::SetupFields f = BaseSetup();
  // In mode 0 the mask is not kept, and GroupBox7 moves to 297.
  f.mode = 0;
  f.oncePerHourMask = kMask;
  Receive(f);
  EXPECT_EQ(main().GetOncePerHourMask(), 0u);
  for (auto* box : {main().SOPH[2], main().AOPH[1], main().POPH[4], main().SOPH[1]})
    EXPECT_FALSE(box->Visible()) << box->Name();
  EXPECT_FALSE(main().SOPHLB1->Visible());
  EXPECT_FALSE(main().IntervalUD->Visible());
  EXPECT_FALSE(main().BTSleep->Visible());
  EXPECT_EQ(main().GroupBox7->Left(), 297);
  EXPECT_FALSE(main().Button1->Visible());
}

TEST_F(ReceivedSetup, TheMaskChecksTheBoxesOfHiddenRowsWithoutShowingThem) {
  // The row of port 2 is hidden before the setup arrives. Its box is still checked by the mask,
  // stays hidden, and still counts in GetOncePerHourMask.
  main().ShowSerialPortRow(1, 0, 1);  // port 2 is not fitted
  sim::SetupFields f = BaseSetup();
  f.mode = 1;
  f.oncePerHourMask = kMask;
  Receive(f);
  EXPECT_TRUE(main().SOPH[2]->Checked());
  EXPECT_FALSE(main().SOPH[2]->Visible());
  EXPECT_TRUE(main().SOPH[3]->Visible());
  EXPECT_EQ(main().GetOncePerHourMask(), kMask);
}

TEST_F(ReceivedSetup, TheSetupIsCurrentAndTheModeShown) {
  // Before any setup arrives the page says not current and the mode display is hidden.
  EXPECT_EQ(main().PStore->Caption(), "Setup is Not Current");
  EXPECT_FALSE(main().LoggerMode->Visible());
  Receive(BaseSetup());
  EXPECT_EQ(main().PStore->Caption(), "Setup is Current");
  EXPECT_EQ(main().PStore->GetColor(), Color::clSilver);
  EXPECT_TRUE(main().LoggerMode->Visible());
}

TEST_F(ReceivedSetup, NothingIsShownWithoutASetup) {
  // Without SetupReceived set, a tick leaves the pages as they started: not current, with no item
  // chosen in the combos.
  main().Timer475ms->Tick();
  EXPECT_EQ(main().PStore->Caption(), "Setup is Not Current");
  EXPECT_EQ(main().CBHostPortSetup->ItemIndex(), -1);
  EXPECT_EQ(main().ComboMeter[1]->ItemIndex(), -1);
}

// With a qm2 port at 9600 in the setup, stepping the rate down to 1 is allowed and marks the setup
// not current. The next change to a duration control brings it back to 2.
TEST_F(ReceivedSetup, ALoweredRateStaysUntilTheNextChange) {
  sim::SetupFields f = BaseSetup();
  f.portType[1] = 1;  // QM2 at 9600
  f.baud[1] = 9600;
  f.analogRateHz = 2;
  Receive(f);
  main().UDAnalogRate->UserClick(toolkit::UDButton::Down);
  EXPECT_EQ(main().UDAnalogRate->Position(), 1);
  EXPECT_EQ(main().LBAnalogRate->Caption(), "1 Hz  1000 ms");
  EXPECT_EQ(main().PStore->Caption(), "Setup is Not Current");
  // The next change of a port, line, unit or duration control raises it again.
  main().DelayUD->UserClick(toolkit::UDButton::Up);
  EXPECT_EQ(main().UDAnalogRate->Position(), 2);
  EXPECT_EQ(main().LBAnalogRate->Caption(), "2 Hz   500 ms");
}

// Get Setup over a real pty: the simulated logger answers with its setup.
class ReceivedSetupFromLogger : public ::testing::Test {
 protected:
  // Members are built in declaration order, harness first, so h.clock exists when the simulator is
  // made and the simulator's slave path exists when COM1 is mapped to it. The between hook lets
  // the simulator answer while the harness runs.
  ReceivedSetupFromLogger() : sim(h.clock), com1(1, sim.SlavePath()) {
    h.between = [this] { sim.Service(); };
    main().LoggerPortCB->UserChoose(1);  // COM1 at 9600 8N1
  }
  forms::TForm1& main() { return h.main(); }
  // Returns false if the page does not show a current setup within 2500.
  bool GetSetup() {
    main().BTGetSetup1->UserClick();
    return h.RunUntil([&] { return main().PStore->Caption() == "Setup is Current"; }, 2500);
  }

  AppHarness h;
  sim::SimLogger sim;
  testsupport::ComMapping com1;
};

TEST_F(ReceivedSetupFromLogger, ASevenBitHostPortReopensTheLoggerPortAt7E1) {
  // The simulator's host port is set to 7 data bits with parity code 2 before any setup is
  // fetched, while the logger port was opened at 8 bits.
  sim.Update([](sim::LoggerModel& m) {
    m.setup.baud[0] = 9600;
    m.setup.dataBits[0] = 7;
    m.setup.parity[0] = 2;
  });
  ASSERT_TRUE(kvlink::IsPortOpen(kvlink::kLoggerSlot));
  EXPECT_EQ(kvlink::PortSlots[kvlink::kLoggerSlot].lineSettings.dataBits, 8);
  ASSERT_TRUE(GetSetup());
  EXPECT_EQ(main().LoggerSetupCB->Text(), "9600, 7,E,1");
  EXPECT_EQ(main().CBHostPortSetup->Text(), "9600,7,E,1");
  ASSERT_TRUE(kvlink::IsPortOpen(kvlink::kLoggerSlot));
  // Once the setup is shown, the logger slot has been reopened at 9600 7E1, matching the host port
  // the logger reported.
  const platform::LineFormat line = kvlink::PortSlots[kvlink::kLoggerSlot].lineSettings;
  EXPECT_EQ(line.baud, 9600);
  EXPECT_EQ(line.dataBits, 7);
  EXPECT_EQ(line.parity, platform::Parity::Even);
  EXPECT_EQ(line.stopBits, 1);
  // The logger still gets through on the reopened port.
  const uint32_t packets = kvlink::Link.LinkStatistics.PacketCount;
  h.Run(2000);
  EXPECT_GT(kvlink::Link.LinkStatistics.PacketCount, packets);
  EXPECT_TRUE(h.dialogs.boxes.empty());
}

TEST_F(ReceivedSetupFromLogger, AnEditMarksItNotCurrentUntilTheNextSetup) {
  ASSERT_TRUE(GetSetup());
  EXPECT_EQ(main().ComboMeter[1]->Text(), "ASCII");  // the simulator's instrument
  EXPECT_EQ(main().IntervalCombo->Text(), "Hours");
  // Choosing an item on port 2's type combo marks the setup not current in yellow. Fetching again
  // restores silver and port 2's item 0 from the logger.
  main().ComboMeter[2]->UserChoose(6);
  EXPECT_EQ(main().PStore->Caption(), "Setup is Not Current");
  EXPECT_EQ(main().PStore->GetColor(), Color::clYellow);
  ASSERT_TRUE(GetSetup());
  EXPECT_EQ(main().PStore->GetColor(), Color::clSilver);
  EXPECT_EQ(main().ComboMeter[2]->ItemIndex(), 0);  // the logger's setup again
}

}  // namespace
