// The operator's setup road through the windows, against the simulated logger on a real
// pty: a display mode, Get Setup into both pages, edits, Send Setup, and the setup read
// back as the logger took it.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "link/LinkStatistics.h"
#include "link/PortSlots.h"
#include "link/ReceiveStep.h"
#include "sim/SimCommands.h"
#include "sim/SimLogger.h"
#include "sim/SimSetup.h"
#include "support/AppHarness.h"
#include "support/LoggerSession.h"

namespace {

using testsupport::AppHarness;
using toolkit::Answer;
using toolkit::UDButton;
using Bytes = std::vector<uint8_t>;

// Copies the characters into a byte vector, so text expectations compare byte for byte with what
// the simulator received.
Bytes Text(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

constexpr int64_t kStartMs = 1175781789000;  // 2007-04-05 14:03:09 UTC

// The fixture is itself the logger session, so tests reach main(), h and sim directly. The "UTC"
// zone and kStartMs start the harness clock from a fixed point.
class SetupRoad : public ::testing::Test, protected testsupport::LoggerSession {
 protected:
  SetupRoad() : LoggerSession("UTC", kStartMs) {}
  void Connect() { ASSERT_TRUE(ConnectAdvanced()); }
  // True only while the caption reads exactly "Setup is Current"; "Setup is Not Current" gives
  // false.
  bool Current() const { return forms::Form1->PStore->Caption() == "Setup is Current"; }
  // Presses `button` and waits for the setup to show.
  bool GetSetup(toolkit::Control* button) {
    button->UserClick();
    // Waits up to 3000 ms of harness time and returns false if the caption never turns current, so
    // callers can ASSERT on the result.
    return h.RunUntil([&] { return Current(); }, 3000);
  }
};

TEST_F(SetupRoad, StartUpShowsNoPageAndOnlyTwoCommands) {
  // Every listed page must be hidden before a mode is chosen. TSPlotSetup is not in the list, so
  // its visibility goes unchecked.
  for (toolkit::TabSheet* page :
       {main().TSPortSetup, main().TSLoggerControl, main().TSDataStatus, main().TSUpload,
        main().TSRealTime, main().TSRecord, main().TSPCLogger, main().TSHardware, main().TSAnalog})
    EXPECT_FALSE(page->TabVisible()) << page->Name();
  EXPECT_EQ(main().HostMode->Caption(), "No Mode Selected");
  EXPECT_FALSE(main().PStore->Visible());
  std::vector<std::string> shown;
  // Only the visible items are collected, in child order, so the check covers both which commands
  // show and their order.
  for (toolkit::Control* item : main().CommandsMenu->Children())
    if (item->Visible()) shown.push_back(item->Name());
  EXPECT_EQ(shown, (std::vector<std::string>{"MenuFactorySettings"}));
  shown.clear();
  for (toolkit::Control* item : main().MenuFactorySettings->Children())
    if (item->Visible()) shown.push_back(item->Name());
  EXPECT_EQ(shown, (std::vector<std::string>{"ResetToMonitor", "N4"}));
}

TEST_F(SetupRoad, EachGetSetupFillsBothPagesAndAnEditMakesItNotCurrent) {
  Connect();
  EXPECT_EQ(main().PStore->Caption(), "Setup is Not Current");
  // The panel PStore is pressed like the two Get Setup buttons, so all three requests are tried.
  for (toolkit::Control* button : {static_cast<toolkit::Control*>(main().BTGetSetup1),
                                   static_cast<toolkit::Control*>(main().BTGetSetup2),
                                   static_cast<toolkit::Control*>(main().PStore)}) {
    SCOPED_TRACE(button->Name());
    // Choosing index 4 turns the setup not current. It goes back to 0 only if this button really
    // fetched and applied a setup.
    main().ComboMeter[2]->UserChoose(4);  // an edit the received setup undoes
    ASSERT_FALSE(Current());
    ASSERT_TRUE(GetSetup(button));
    EXPECT_EQ(main().ComboMeter[2]->ItemIndex(), 0);
  }
  // The simulator's own setup, as both pages show it.
  EXPECT_EQ(main().ModeCB->ItemIndex(), 2);
  EXPECT_EQ(main().FileCB->ItemIndex(), 1);
  EXPECT_EQ(main().OutputCB->ItemIndex(), 1);
  EXPECT_EQ(main().ComboMeter[1]->ItemIndex(), 3);
  EXPECT_EQ(main().CBPortSetup[1]->ItemIndex(), 6);
  EXPECT_EQ(main().CBHostPortSetup->ItemIndex(), 6);
  EXPECT_EQ(main().CBAnalog[1]->ItemIndex(), 1);
  EXPECT_EQ(main().DelayEdit->Text(), "0");
  EXPECT_EQ(main().DelayCombo->ItemIndex(), 0);
  EXPECT_EQ(main().SampleEdit->Text(), "1");
  EXPECT_EQ(main().SampleCombo->ItemIndex(), 1);
  EXPECT_EQ(main().IntervalEdit->Text(), "1");
  EXPECT_EQ(main().IntervalCombo->ItemIndex(), 2);
  EXPECT_EQ(main().LBLowVoltage->Caption(), "10.5 V");
  EXPECT_EQ(main().LBAnalogRate->Caption(), "1 Hz  1000 ms");
  EXPECT_TRUE(main().LoggerMode->Visible());
  EXPECT_EQ(main().LoggerMode->Caption(), "Real Time Data       ");
  EXPECT_EQ(main().MTypeLabel[1]->Caption(), "ASCII");

  // A person's click on an up-down is an edit too.
  main().DelayUD->UserClick(UDButton::Up);
  EXPECT_EQ(main().PStore->Caption(), "Setup is Not Current");
  // One Up step takes the delay from 0 to 5, so the step size is 5.
  EXPECT_EQ(main().DelayEdit->Text(), "5");
}

TEST_F(SetupRoad, SendSetupIsTakenAsSentAndReadBackWithItsSpares) {
  // The spares get non-zero contents before connecting, so a send that zeroed or dropped any of
  // them would differ from before.
  sim.Update([](sim::LoggerModel& m) {
    m.setup.spare4 = {1, 2, 3, 4};
    m.setup.spare168 = {5, 6};
    m.setup.spare176 = {7, 8, 9, 10};
    m.setup.spare182 = {11, 12, 13, 14};
    m.setup.spare188 = {15, 16};
  });
  // This copy is taken before any traffic, so the unedited send below must reproduce it exactly.
  const sim::SetupFields before = sim.Model().setup;
  Connect();
  ASSERT_TRUE(GetSetup(main().BTGetSetup1));

  // Unedited, the setup goes back as it came.
  sim.ClearRecords();
  // Records were cleared just before, so the wait counts only the one record this send produces.
  main().BTSendSetup1->UserClick();
  ASSERT_TRUE(h.RunUntil([&] { return sim.Records().size() == 1; }, 2000));
  EXPECT_EQ(sim.Model().setup, before);

  // Edits on both pages.
  main().ComboMeter[2]->UserChoose(9);    // "SBE-37 SM"
  main().CBPortSetup[2]->UserChoose(8);   // "19200"
  main().ComboMeter[3]->UserChoose(7);    // "Pump"
  main().CBPortSetup[3]->UserChoose(6);   // any line: a pump port is "on"
  main().CBAnalog[3]->UserChoose(1);      // "Analog 3 ON"
  main().CBPump[4]->UserChoose(3);        // "Purge 1000 ms"
  main().CBHostPortSetup->UserChoose(6);  // stays 9600: the link keeps working
  main().WarmupUD->UserClick(UDButton::Up);
  main().CBAutoStart->UserClick();
  // After the send, one Up on WarmupUD shows as 35 s, and one Up on UDLVCutOff shows as cut-off
  // 106 and "10.6 V", up from "10.5 V".
  main().UDLVCutOff->UserClick(UDButton::Up);
  main().OutputCB->UserChoose(0);  // "Status"
  ASSERT_FALSE(Current());

  sim.ClearRecords();
  // The edits were made on both pages, yet the second page's button sends them all: the whole
  // setup goes, not one page.
  main().BTSendSetup2->UserClick();
  ASSERT_TRUE(h.RunUntil([&] { return sim.Records().size() == 1; }, 2000));
  // No message box may open, so nothing in the edited setup was refused.
  EXPECT_TRUE(h.dialogs.boxes.empty());
  const sim::SetupFields taken = sim.Model().setup;
  EXPECT_EQ(taken.mode, 2);
  EXPECT_EQ(taken.portType[2], 9);
  EXPECT_EQ(taken.baud[2], 19200);
  EXPECT_EQ(taken.dataBits[2], 8);
  EXPECT_EQ(taken.portType[3], 7);
  // The pump port goes out as baud 0, 7 data bits and parity 0, whatever line was chosen for it.
  EXPECT_EQ(taken.baud[3], 0);
  EXPECT_EQ(taken.dataBits[3], 7);
  EXPECT_EQ(taken.parity[3], 0);
  EXPECT_EQ(taken.analogState[3], 1);
  EXPECT_EQ(taken.pumpState[3], 3);
  EXPECT_EQ(taken.warmupSeconds, 35);
  EXPECT_EQ(taken.autoStart, 1);
  // Every cutOff entry carries the same value.
  for (int16_t c : taken.cutOff) EXPECT_EQ(c, 106);
  EXPECT_EQ(taken.outputFormat, 0);
  EXPECT_EQ(taken.baud[0], 9600);
  EXPECT_EQ(taken.timeSource, 0);
  // The form does not edit the spares, so they must come back exactly as the logger held them.
  EXPECT_EQ(taken.spare4, before.spare4);
  EXPECT_EQ(taken.spare168, before.spare168);
  EXPECT_EQ(taken.spare176, before.spare176);
  EXPECT_EQ(taken.spare182, before.spare182);
  EXPECT_EQ(taken.spare188, before.spare188);

  // Sending leaves the panel as it was; reading back shows what the logger took.
  EXPECT_FALSE(Current());
  // Meter 2 is set back to 0, so only the read-back can restore index 9.
  main().ComboMeter[2]->SetItemIndex(0);
  ASSERT_TRUE(GetSetup(main().BTGetSetup2));
  EXPECT_EQ(main().ComboMeter[2]->ItemIndex(), 9);
  EXPECT_EQ(main().CBPortSetup[2]->ItemIndex(), 8);
  EXPECT_EQ(main().ComboMeter[3]->ItemIndex(), 7);
  EXPECT_EQ(main().CBPortSetup[3]->ItemIndex(), 12);  // "ON"
  EXPECT_EQ(main().CBPump[4]->ItemIndex(), 3);
  EXPECT_EQ(main().WarmupEdit->Text(), "35");
  EXPECT_TRUE(main().CBAutoStart->Checked());
  EXPECT_EQ(main().LBLowVoltage->Caption(), "10.6 V");
  EXPECT_EQ(main().OutputCB->ItemIndex(), 0);
  EXPECT_EQ(main().MTypeLabel[2]->Caption(), "SBE16");
  // The values 1 and 16 are spare4's first and spare188's last, seen at these offsets of the raw
  // setup packet as it was received.
  EXPECT_EQ(kvlink::Receive.SetupPacketBuffer[4], 1);
  EXPECT_EQ(kvlink::Receive.SetupPacketBuffer[189], 16);
}

// Each command from the windows reaches the simulated logger as its exact bytes once the
// operator has agreed; a No or Cancel sends nothing. The logger's answers show.
TEST_F(SetupRoad, CommandsReachTheLoggerAfterTheirBoxes) {
  Connect();
  // A current setup is read first, so the form knows the host port and setup before commands go
  // out.
  ASSERT_TRUE(GetSetup(main().BTGetSetup1));
  const Bytes stopAndBreak = [] {
    Bytes b = sim::EncodeCommand(sim::kCmdStop, 0, 0);
    const Bytes text = Text("    BREAKBREAKBREAK");
    b.insert(b.end(), text.begin(), text.end());
    return b;
  }();
  // Each case presses a control and queues the answers its boxes need. It expects the exact bytes
  // on the wire; an empty wire means nothing may arrive.
  struct Case {
    const char* what;
    std::function<void()> press;
    std::vector<Answer> answers;
    Bytes wire;  // empty: nothing may reach the logger
  };
  const Case cases[] = {
      {"begin",
       [&] { main().BTBegin->UserClick(); },
       {},
       sim::EncodeCommand(sim::kCmdBeginSample, 0, 0)},
      {"stop, host port 8N1",
       [&] {
         // The host port's item index shapes the stop. At 6 the encoded stop is followed by break
         // text; at 7 only plain stop text goes out.
         main().CBHostPortSetup->SetItemIndex(6);
         main().BTStop->UserClick();
       },
       {},
       stopAndBreak},
      {"stop, host port 7E1",
       [&] {
         main().CBHostPortSetup->SetItemIndex(7);
         main().BTStop->UserClick();
       },
       {},
       Text("    STOP7E1STOP7E1")},
      {"clear memory, No", [&] { main().BTClearMemory->UserClick(); }, {Answer::No}, {}},
      {"clear memory, Yes",
       [&] { main().BTClearMemory->UserClick(); },
       {Answer::Yes, Answer::OK},
       sim::EncodeCommand(sim::kCmdClearMemory, 0, 1)},
      {"default flash setup, Cancel",
       [&] { main().LoadDefaultFlashSetup->UserClick(); },
       {Answer::Cancel},
       {}},
      {"default flash setup, OK",
       [&] { main().LoadDefaultFlashSetup->UserClick(); },
       {Answer::OK},
       sim::EncodeCommand(sim::kCmdResetToDefaults, 0, 0)},
      {"reset to monitor, Cancel",
       [&] { main().ResetToMonitor->UserClick(); },
       {Answer::Cancel},
       {}},
      {"reset to monitor, OK",
       [&] { main().ResetToMonitor->UserClick(); },
       {Answer::OK},
       sim::EncodeCommand(sim::kCmdExitToMonitor, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A 50 ms pause lets the previous case's traffic finish before ClearReceived, so its bytes
    // aren't counted in this case.
    h.Run(50);
    sim.ClearReceived();
    // Answers are queued before the press and taken by the boxes in order. Clear memory's Yes
    // needs a second OK for the box that follows.
    for (Answer a : c.answers) h.dialogs.QueueAnswer(a);
    c.press();
    // 300 ms gives the bytes time to cross the pty.
    h.Run(300);
    EXPECT_EQ(sim.Received(), c.wire);
  }

  // What the logger made of them: the memory cleared, the first setup back, and after
  // the monitor's silence the logger answers again.
  const sim::LoggerModel m = sim.Model();
  // Earlier cases cleared memory, so free equals total, and the default flash reset put back the
  // model's default setup.
  EXPECT_EQ(m.status.freeMemory, m.status.totalMemory);
  EXPECT_EQ(m.setup, sim::LoggerModel().setup);
  // This edit makes the setup not current, so the later GetSetup waits for a fresh read-back.
  main().ComboMeter[2]->UserChoose(4);
  const uint32_t before = kvlink::Link.LinkStatistics.PacketCount;
  // At least two more packets within 6000 ms show the logger answering again after the exit to
  // monitor.
  ASSERT_TRUE(
      h.RunUntil([&] { return kvlink::Link.LinkStatistics.PacketCount > before + 1; }, 6000));
  ASSERT_TRUE(GetSetup(main().BTGetSetup2));
  // Index 0 comes from the logger's default setup and undoes the edit.
  EXPECT_EQ(main().ComboMeter[2]->ItemIndex(), 0);
}

}  // namespace
