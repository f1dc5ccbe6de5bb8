// The logger commands from the main window: what reaches the wire (read from the pty
// master the program's logger port is opened on) and what the operator is asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "link/HostClock.h"
#include "link/PortSlots.h"
#include "link/ReceiveStep.h"
#include "link/SerialFormats.h"
#include "sim/SimEncoder.h"
#include "support/AppHarness.h"
#include "support/FdIo.h"
#include "support/Pty.h"

namespace {

using testsupport::AppHarness;
using toolkit::Answer;
using toolkit::BeepKind;
using toolkit::Buttons;
using toolkit::Icon;
using Bytes = std::vector<uint8_t>;

// The 12-byte command frame, as sim::EncodeCommand builds it for the code and its two arguments.
Bytes Command(uint8_t code, int32_t arg32 = 0, int16_t arg16 = 0) {
  return sim::EncodeCommand(code, arg32, arg16);
}
Bytes Text(const std::string& s) {
  return Bytes(s.begin(), s.end());
}
Bytes Join(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Members are built in declaration order: the pty, then com1 mapping COM1 to the pty's slave, then
// the program, so the mapping is in place before the program starts and before the constructor
// opens the port.
class LoggerCommands : public ::testing::Test {
 protected:
  LoggerCommands() {
    main().LoggerPortCB->UserChoose(1);  // COM1 at 9600
    EXPECT_TRUE(kvlink::IsPortOpen(0));
  }
  forms::TForm1& main() { return h.main(); }
  // What the program wrote: `count` bytes, or what came within five seconds.
  Bytes Wire(size_t count) { return pty.ReadFor(count, 5000); }
  // Waits up to 100 ms for a single byte; an empty result means the program wrote nothing.
  Bytes Nothing() { return pty.ReadFor(1, 100); }
  // A status record in the store, as the receive step leaves it.
  void StoreStatus(int16_t state) {
    sim::StatusFields f;
    f.state = state;
    const Bytes record = sim::EncodeStatus(f);
    std::copy(record.begin(), record.end(), kvlink::Receive.LoggerStatus.begin());
  }

  testsupport::Pty pty;
  testsupport::ComMapping com1{1, pty.SlavePath()};
  AppHarness h;
};

// Each control must send exactly one 12-byte command with its code and nothing after it; both
// setup buttons send 0xAC, and a Get Setup is then checked byte for byte against a fixed frame,
// with no box or beep along the way.
TEST_F(LoggerCommands, EachButtonSendsItsCommand) {
  struct Case {
    toolkit::Control* (*control)(forms::TForm1&);
    uint8_t code;
  };
  const Case cases[] = {
      {[](forms::TForm1& f) -> toolkit::Control* { return f.BTGetSetup1; }, 0xAC},
      {[](forms::TForm1& f) -> toolkit::Control* { return f.BTGetSetup2; }, 0xAC},
      {[](forms::TForm1& f) -> toolkit::Control* { return f.BTGetHardware; }, 0xA8},
      {[](forms::TForm1& f) -> toolkit::Control* { return f.BTGetAnalog; }, 0xAD},
      {[](forms::TForm1& f) -> toolkit::Control* { return f.BTBegin; }, 0xA2},
  };
  for (const Case& c : cases) {
    toolkit::Control* control = c.control(main());
    SCOPED_TRACE(control->Name());
    control->UserClick();
    EXPECT_EQ(Wire(12), Command(c.code));
    EXPECT_TRUE(Nothing().empty());
  }
  main().BTGetSetup1->UserClick();
  EXPECT_EQ(Wire(12), (Bytes{0x02, 0x02, 0xAC, 0xAC, 0, 0, 0, 0, 0, 0, 0x5C, 0x01}));
  EXPECT_TRUE(h.dialogs.boxes.empty());
  EXPECT_TRUE(h.dialogs.beeps.empty());
}

TEST_F(LoggerCommands, SleepOpensTheSleepDialogWithoutSending) {
  auto& sleep = h.form("TSleepForm");
  ASSERT_FALSE(sleep.Visible());
  main().BTSleep->UserClick();
  EXPECT_TRUE(sleep.Visible());
  EXPECT_TRUE(main().Visible());
  EXPECT_TRUE(Nothing().empty());
}

// Of the states tried, 9, 10 and 30 let PStore send Get Setup; 0, 2, 6 and 8 are refused with one
// "Unable to Complete Command" box and nothing on the wire.
TEST_F(LoggerCommands, TheSetupPanelAsksOnlyALoggerAtRest) {
  // Before any status the stored state is 0: refused.
  main().PStore->UserClick();
  ASSERT_EQ(h.dialogs.boxes.size(), 1u);
  EXPECT_EQ(h.dialogs.boxes[0].caption, "Unable to Complete Command");
  EXPECT_EQ(h.dialogs.boxes[0].text,
            "The Logger Must be in Standby before Sending a new Logger Setup");
  EXPECT_EQ(h.dialogs.boxes[0].buttons, Buttons::OK);
  EXPECT_EQ(h.dialogs.beeps, std::vector<BeepKind>{BeepKind::Exclamation});
  EXPECT_TRUE(Nothing().empty());

  struct Case {
    int16_t state;
    bool sends;
  };
  for (const Case c : {Case{9, true}, Case{10, true}, Case{30, true}, Case{6, false},
                       Case{8, false}, Case{2, false}, Case{0, false}}) {
    SCOPED_TRACE(c.state);
    h.dialogs.boxes.clear();
    StoreStatus(c.state);
    main().PStore->UserClick();
    if (c.sends) {
      EXPECT_EQ(Wire(12), Command(0xAC));
      EXPECT_TRUE(h.dialogs.boxes.empty());
    } else {
      EXPECT_TRUE(Nothing().empty());
      EXPECT_EQ(h.dialogs.CountCaption("Unable to Complete Command"), 1);
    }
  }
}

// The guard reads the store: a record received but not yet shown counts.
TEST_F(LoggerCommands, TheSetupPanelReadsAStatusNotYetShown) {
  sim::StatusFields f;
  f.state = 9;
  f.loggerClock = static_cast<int32_t>(kvlink::HostClock.HostLocalSeconds);
  pty.Write(sim::EncodeStatus(f));
  // The receive step has counted the record while LBOperation still reads "Stand By", so the click
  // that follows is judged on the stored state 9 and sends.
  ASSERT_TRUE(h.RunUntil([] { return kvlink::Receive.StatusReceived == 1; }, 400));
  EXPECT_EQ(main().LBOperation->Caption(), "Stand By") << "not shown yet";
  main().PStore->UserClick();
  EXPECT_EQ(Wire(12), Command(0xAC));
  EXPECT_TRUE(h.dialogs.boxes.empty());
}

// With no host-port format chosen, Stop sends the 12-byte stop command and then 19 bytes of text,
// 31 in all.
TEST_F(LoggerCommands, StopWithNoHostPortFormatSendsTheCommandThenBreak) {
  main().BTStop->UserClick();
  const Bytes wire = Wire(31);
  EXPECT_EQ(wire, Join(Command(0xA1), Text("    BREAKBREAKBREAK")));
  EXPECT_EQ(wire.size(), 12u + 19u);
  EXPECT_TRUE(Nothing().empty());
}

// The page's host-port combo picks the stop text once it is there; a stand-in under
// its name shows how.
TEST_F(LoggerCommands, StopByTheHostPortFormat) {
  auto* combo = main().CBHostPortSetup;
  struct Case {
    int code;
    Bytes wire;
  };
  const Bytes stopAndBreak = Join(Command(0xA1), Text("    BREAKBREAKBREAK"));
  const Case cases[] = {
      {7, Text("    STOP7E1STOP7E1")},
      {5, Text("    STOP7E1STOP7E1")},
      {6, stopAndBreak},
      {4, stopAndBreak},
      {0, stopAndBreak},
      {-1, stopAndBreak},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    combo->SetItemIndex(c.code);
    main().BTStop->UserClick();
    EXPECT_EQ(Wire(c.wire.size()), c.wire);
    EXPECT_TRUE(Nothing().empty());
  }
  EXPECT_EQ(Text("    STOP7E1STOP7E1").size(), 18u);
}

// whileOpen runs while a box is up; beepsWhenAsked starts at 99 so that a question never asked
// fails the check, and reads 0 when asked, the one exclamation beep coming only with the warning
// after Yes.
TEST_F(LoggerCommands, ClearMemoryYesEmptiesTheListSendsAndWarns) {
  main().LBProfiles->SetItems({"run 1", "run 2"});
  size_t beepsWhenAsked = 99;
  h.dialogs.whileOpen = [&](const testsupport::RecordedBox& box) {
    if (box.caption == "Clear Memory") beepsWhenAsked = h.dialogs.beeps.size();
  };
  h.dialogs.QueueAnswer(Answer::Yes);
  main().BTClearMemory->UserClick();
  ASSERT_EQ(h.dialogs.boxes.size(), 2u);
  const auto& ask = h.dialogs.boxes[0];
  EXPECT_EQ(ask.text, "Are you sure you want to clear the flash memory?");
  EXPECT_EQ(ask.caption, "Clear Memory");
  EXPECT_EQ(ask.buttons, Buttons::YesNo);
  EXPECT_EQ(ask.icon, Icon::Exclamation);
  EXPECT_EQ(beepsWhenAsked, 0u) << "no beep before the question";
  EXPECT_EQ(main().LBProfiles->Count(), 0);
  // Clear Memory is code 0xBD with 1 as its 16-bit argument.
  EXPECT_EQ(Wire(12), Command(0xBD, 0, 1));
  EXPECT_EQ(h.dialogs.boxes[1].caption, "**** WARNING ****");
  EXPECT_EQ(h.dialogs.boxes[1].text,
            "The status must return to Standby before removing power or any other action is "
            "taken");
  EXPECT_EQ(h.dialogs.beeps, std::vector<BeepKind>{BeepKind::Exclamation});
}

// No leaves one box, keeps both list items and sends nothing.
TEST_F(LoggerCommands, ClearMemoryNoChangesNothing) {
  main().LBProfiles->SetItems({"run 1", "run 2"});
  h.dialogs.QueueAnswer(Answer::No);
  main().BTClearMemory->UserClick();
  EXPECT_EQ(h.dialogs.boxes.size(), 1u);
  EXPECT_EQ(main().LBProfiles->Count(), 2);
  EXPECT_TRUE(Nothing().empty());
}

// Each item is answered Cancel and then OK; one beep has already sounded while the box is open, so
// the beep comes before the question, and only OK sends the item's code.
TEST_F(LoggerCommands, FactoryCommandsAskAfterTheExclamationBeep) {
  struct Case {
    toolkit::MenuItem* item;
    const char* text;
    const char* caption;
    uint8_t code;
  };
  const Case cases[] = {
      {main().LoadDefaultFlashSetup,
       "The current operation will be halted and the current settings will be erased.\n\nAre "
       "you sure you want to Reset to the default settings?",
       "Reset the Data Logger to it's Default Settings", 0xAF},
      {main().ResetToMonitor,
       "Are you sure you want cease operation and exit to the Monitor Program?",
       "Data Logger Monitor", 0xB6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    for (const Answer answer : {Answer::Cancel, Answer::OK}) {
      h.dialogs.boxes.clear();
      h.dialogs.beeps.clear();
      size_t beepsWhenAsked = 0;
      h.dialogs.whileOpen = [&](const testsupport::RecordedBox&) {
        beepsWhenAsked = h.dialogs.beeps.size();
      };
      h.dialogs.QueueAnswer(answer);
      c.item->UserClick();
      ASSERT_EQ(h.dialogs.boxes.size(), 1u);
      EXPECT_EQ(h.dialogs.boxes[0].text, c.text);
      EXPECT_EQ(h.dialogs.boxes[0].caption, c.caption);
      EXPECT_EQ(h.dialogs.boxes[0].buttons, Buttons::OKCancel);
      EXPECT_EQ(h.dialogs.boxes[0].icon, Icon::Exclamation);
      EXPECT_EQ(h.dialogs.beeps, std::vector<BeepKind>{BeepKind::Exclamation});
      EXPECT_EQ(beepsWhenAsked, 1u);
      if (answer == Answer::OK)
        EXPECT_EQ(Wire(12), Command(c.code));
      else
        EXPECT_TRUE(Nothing().empty());
    }
  }
}

TEST_F(LoggerCommands, MenuItemsOpenTheirWindowsWithoutModality) {
  main().MenuChangeLoggerID->UserClick();
  EXPECT_TRUE(h.form("TMuxIDForm").Visible());
  main().MenuTestOneSerialPort->UserClick();
  EXPECT_TRUE(h.form("TTestPortForm").Visible());
  EXPECT_TRUE(h.dialogs.boxes.empty());
  EXPECT_TRUE(Nothing().empty());
}

// Index 0 closes the port; later commands write nothing and no box tells of it.
TEST_F(LoggerCommands, AClosedPortTakesNothingAndNobodyIsTold) {
  main().LoggerPortCB->UserChoose(0);
  ASSERT_FALSE(kvlink::IsPortOpen(0));
  main().BTGetSetup1->UserClick();
  main().BTStop->UserClick();
  EXPECT_TRUE(Nothing().empty());
  EXPECT_TRUE(h.dialogs.boxes.empty());
}

// A logger that has stopped reading: the port's device holds all it takes, and a write
// gives up once its bytes' wire time and the margin have gone by. The first write of an
// opening that does not go out whole is said, naming what it was and how much of it
// went; the rest of that opening's are not, and the next opening is warned of again.
TEST_F(LoggerCommands, AWriteTheLoggerDoesNotTakeIsSaidOncePerOpeningNamingWhatItWas) {
  using Act = std::function<void(forms::TForm1&)>;
  const struct Case {
    const char* what;
    Act act;
    const char* said;
  } cases[] = {
      {"Get Setup", [](forms::TForm1& f) { f.BTGetSetup1->UserClick(); },
       "the command Get Setup was not sent whole, 0 of its 12 bytes went out."},
      {"Stop at 7E1",
       [](forms::TForm1& f) {
         f.CBHostPortSetup->SetItemIndex(kvlink::kFormat9600_7E1);
         f.BTStop->UserClick();
       },
       "the stop text was not sent whole, 0 of its 18 bytes went out."},
      {"a terminal line",
       [](forms::TForm1& f) {
         f.EditSendText->UserType("x");
         f.BTSendText->UserClick();
       },
       "a terminal line was not sent whole, 0 of its 1 byte went out."},
      {"Polled-Wake", [](forms::TForm1& f) { f.Button1->UserClick(); },
       "the wake text was not sent whole, 0 of its 10 bytes went out."},
  };
  const auto warnings = [&] { return h.dialogs.CountCaption("Logger Port Write Timed Out"); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Choosing 1200 opens the port again, which starts a new opening with its own one warning, and
    // the pty must see the new speed.
    main().LoggerSetupCB->UserChoose(kvlink::kFormat1200);  // opened again: a new opening
    ASSERT_EQ(pty.SlaveBaud(), 1200);
    // Writes from the program's side of the device until it takes no more, so the act's very first
    // byte finds no room and each warning reads 0 of its bytes.
    testsupport::FillUntilFull(kvlink::PortSlots[0].port.Fd());  // full from the last case on
    h.dialogs.boxes.clear();
    c.act(main());
    ASSERT_EQ(h.dialogs.boxes.size(), 1u);
    EXPECT_EQ(h.dialogs.beeps.back(), BeepKind::Exclamation);
    EXPECT_EQ(h.dialogs.boxes[0].text,
              std::string("\r\nThe logger port (COM1 @ 1200 Baud) took no more within the time "
                          "its bytes need on the line: ") +
                  c.said +
                  " Check that the logger is connected and reading at this speed. Until the "
                  "port is opened again, no further write that fails is reported.");
    // Repeating the act and then a Get Setup fail the same way, yet the caption is still counted
    // once.
    c.act(main());
    main().BTGetSetup1->UserClick();
    EXPECT_EQ(warnings(), 1) << "once per opening";
  }
}

// The factory submenu is checked whole, by name and caption with its separators, while the top
// menu is checked only at its first item and its last three.
TEST(CommandsMenu, ItemsInTheirOrder) {
  AppHarness h;
  auto captions = [](toolkit::Control* menu) {
    std::vector<std::string> out;
    for (toolkit::Control* c : menu->Children()) out.push_back(c->Name() + " " + c->Caption());
    return out;
  };
  EXPECT_EQ(captions(h.main().MenuFactorySettings),
            (std::vector<std::string>{
                "ResetToMonitor Reset To Monitor", "N4 -", "MenuChangeLoggerID Change Logger ID",
                "N2 -", "AnalogCal Show Analog Calibration",
                "HardwareConfig Show Hardware Configuration", "N11 -",
                "LoadDefaultFlashSetup Load Default Flash Setup", "ToggleDebug Write Debug File"}));
  const auto top = captions(h.main().CommandsMenu);
  ASSERT_GE(top.size(), 3u);
  EXPECT_EQ(top.front(), "MenuFactorySettings Access Factory Settings");
  EXPECT_EQ(std::vector<std::string>(top.end() - 3, top.end()),
            (std::vector<std::string>{"MenuMooredTimeUpdate Moored Time Source", "N5 -",
                                      "MenuTestOneSerialPort Test One Logger Port"}));
}

}  // namespace
