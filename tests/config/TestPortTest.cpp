// The single-port test: its command's bytes, the dialog's warnings, typed selections
// and closing, and the whole test against the simulated logger on a real pty.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "config/TestPortRecord.h"
#include "forms/Forms.h"
#include "link/PortSlots.h"
#include "monitor/DisplayModes.h"
#include "monitor/RawDisplay.h"
#include "sim/SimFactory.h"
#include "sim/SimLogger.h"
#include "support/AppHarness.h"
#include "support/LoggerSession.h"

namespace {

using Bytes = std::vector<uint8_t>;

// One command with its expected wire image; `what` labels the case in traces.
struct CommandCase {
  const char* what;
  config::TestPortCommand command;
  Bytes wire;
};

// The tables are compared whole. The third entry doubles as the dialog's default command and the
// second as the analog-ports command, both used by the dialog tests below.
const CommandCase kCommandCases[] = {
    {"port 3, 9600 tested, host 19200",
     {3, {9600, 8, 0}, {19200, 8, 0}},
     {0x0A, 0x0A, 0x00, 0x03, 0x00, 0x00, 0x25, 0x80, 0x00, 0x00, 0x4B, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x08, 0x00, 0x00, 0x17, 0x01}},
    {"analog ports, 4800 7E1 tested, host 9600",
     {9, {4800, 7, 2}, {9600, 8, 0}},
     {0x0A, 0x0A, 0x00, 0x09, 0x00, 0x00, 0x12, 0xC0, 0x00, 0x00, 0x25, 0x80,
      0x00, 0x02, 0x00, 0x00, 0x00, 0x07, 0x00, 0x08, 0x00, 0x00, 0xA5, 0x01}},
    {"the dialog's defaults",
     {1, {9600, 8, 0}, {9600, 8, 0}},
     {0x0A, 0x0A, 0x00, 0x01, 0x00, 0x00, 0x25, 0x80, 0x00, 0x00, 0x25, 0x80,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x08, 0x00, 0x00, 0x6F, 0x01}},
};

// Encoding must match each table byte for byte, and decoding the table must give back the port and
// both line settings.
TEST(TestPortRecord, EncodesFieldsBigEndianAndItsChecksumLittleEndian) {
  for (const CommandCase& c : kCommandCases) {
    SCOPED_TRACE(c.what);
    // kLength fixes the buffer size; since the result equals the 24-byte tables, kLength is 24.
    std::array<uint8_t, config::testport::kLength> bytes;
    bytes.fill(0xEE);  // a rebuild leaves nothing of what was there
    config::EncodeTestPortCommand(c.command, bytes);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), c.wire);
    // The table's bytes are decoded, not the encoder's output, so the two directions are checked
    // independently.
    const auto back = config::DecodeTestPortCommand(c.wire);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->port, c.command.port);
    EXPECT_EQ(back->test, c.command.test);
    EXPECT_EQ(back->host, c.command.host);
  }
}

TEST(TestPortRecord, DecodeRefusesAWrongLength) {
  // Empty input and the lengths just below and above 24 are each refused.
  for (const size_t n : {0u, 23u, 25u}) EXPECT_FALSE(config::DecodeTestPortCommand(Bytes(n, 0)));
}

// The dialog against the simulated logger on a pty: what it sends is what the
// simulator records.
class TestPortDialog : public ::testing::Test, protected testsupport::LoggerSession {
 protected:
  // The dialog is reached through the global form pointer, which must already be set when a test
  // starts.
  forms::TTestPortForm& dialog() { return *forms::TestPortForm; }
  // ASSERT inside this void helper returns only from Connect, not from the test that called it.
  void Connect() {
    ASSERT_TRUE(ConnectAdvanced());
    main().MenuTestOneSerialPort->UserClick();
  }
  std::vector<Bytes> Sent() {
    // Without these 300 ms the simulator may not yet have read the bytes, and ReceivedRecords
    // would come back short.
    h.Run(300);  // lets the simulator read what the host wrote
    return sim::ReceivedRecords(sim, sim::kTypeTestPort);
  }
  // The lines of the test the raw display shows.
  int TestLinesShown(const std::string& head = "TEST PORT ") {
    // A line counts if it contains head anywhere, so a longer head narrows the count to a port and
    // format.
    int n = 0;
    for (const std::string& line : main().Memo1->Lines())
      if (line.find(head) != std::string::npos) ++n;
    return n;
  }
};

TEST_F(TestPortDialog, StartsWithPort1And9600OnBothSides) {
  EXPECT_EQ(dialog().CBTestPort->Text(), "Port 1");
  EXPECT_EQ(dialog().CBTestPortSetup->Text(), "9600");
  EXPECT_EQ(dialog().CBHostPortSetup->Text(), "9600");
  EXPECT_EQ(dialog().CBTestPort->Count(), 9);
  EXPECT_EQ(dialog().CBTestPortSetup->Items()[7], "9600,7,E,1");
  Connect();
  // Clicking with untouched controls must send exactly the defaults' command.
  dialog().BTTestPort->UserClick();
  const auto sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], kCommandCases[2].wire);
}

// Item 0 on either side is refused with a box naming that side, and the test side is reported when
// both are 0. The page, the raw source and the display source stay as set.
TEST_F(TestPortDialog, AnOffSideWarnsAndLeavesEverythingAsItWas) {
  struct Case {
    int test;
    int host;
    const char* text;
  };
  Connect();
  main().Tabs->SetActivePage(main().TSPortSetup);
  main().RawSourceCB->SetItemIndex(0);
  for (const Case c :
       {Case{0, 6, "Please a Test Port Setup"}, Case{6, 0, "Please a Host Port Setup"},
        Case{0, 0, "Please a Test Port Setup"}}) {
    SCOPED_TRACE(c.text);
    // The boxes are cleared so each case counts only its own.
    h.dialogs.boxes.clear();
    dialog().CBTestPortSetup->UserChoose(c.test);
    dialog().CBHostPortSetup->UserChoose(c.host);
    dialog().BTTestPort->UserClick();
    ASSERT_EQ(h.dialogs.boxes.size(), 1u);
    EXPECT_EQ(h.dialogs.boxes[0].caption, "Test Port Error");
    EXPECT_EQ(h.dialogs.boxes[0].text, c.text);
    EXPECT_EQ(main().Tabs->ActivePage(), main().TSPortSetup);
    EXPECT_EQ(main().RawSourceCB->ItemIndex(), 0);
    EXPECT_EQ(monitor::RawDisplay.RawDisplaySource, monitor::kSourceParsed);
  }
  // Checked once after all three cases, since none of them may send.
  EXPECT_TRUE(Sent().empty());
}

// Typed text selects an item only on an exact match; otherwise ItemIndex is -1 while the text
// stays.
TEST_F(TestPortDialog, TypedTextSelectsAMatchingItemOrNone) {
  toolkit::ComboBox& port = *dialog().CBTestPort;
  port.UserType("Port 4");
  EXPECT_EQ(port.ItemIndex(), 3);
  port.UserType("Port 12");
  EXPECT_EQ(port.ItemIndex(), -1);
  EXPECT_EQ(port.Text(), "Port 12");
  dialog().CBTestPortSetup->UserType("4800, 7,E,1");  // not the items' spelling
  dialog().CBHostPortSetup->UserType("4800,7,E,1");
  Connect();
  dialog().BTTestPort->UserClick();
  // The unknown port is replaced by port 1; the unselected format counts as 9600 8N1.
  EXPECT_EQ(port.ItemIndex(), 0);
  const auto sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  const auto command = config::DecodeTestPortCommand(sent[0]);
  ASSERT_TRUE(command);
  EXPECT_EQ(command->port, 1);
  // "4800, 7,E,1" matches no item, so the test side becomes 9600 8N1. The host's text matches and
  // gives the same settings as the table's analog case.
  EXPECT_EQ(command->test, (config::LineSettings{9600, 8, 0}));
  EXPECT_EQ(command->host, (config::LineSettings{4800, 7, 2}));
}

TEST_F(TestPortDialog, ClosingHidesTheRealTimePageOnlyInTheLoggingModes) {
  struct Case {
    int16_t mode;
    bool staysVisible;
  };
  // Modes 2 and 3 hide the Real Time tab on close; -1, 1 and 4 leave it shown.
  for (const Case c :
       {Case{-1, true}, Case{1, true}, Case{2, false}, Case{3, false}, Case{4, true}}) {
    SCOPED_TRACE(c.mode);
    monitor::DisplayModes.CurrentDisplayMode = c.mode;
    // The tab is reshown before each case so a hide from the previous case does not carry over.
    main().TSRealTime->SetTabVisible(true);
    dialog().Show();
    dialog().UserClose();
    EXPECT_FALSE(dialog().Visible());
    EXPECT_EQ(main().TSRealTime->TabVisible(), c.staysVisible);
  }
}

// Starting a test switches to the Real Time page with raw source 1 and sends the analog-ports
// command. After Stop Test, no new test lines appear.
TEST_F(TestPortDialog, OnePortTestedIsWatchedOnTheRealTimePageUntilStopTest) {
  Connect();
  main().BTDisplayRaw->UserClick();
  dialog().CBTestPort->UserChoose(8);  // "Analog Ports"
  dialog().CBTestPortSetup->UserChoose(5);
  dialog().CBHostPortSetup->UserChoose(6);
  dialog().BTTestPort->UserClick();
  EXPECT_TRUE(main().TSRealTime->TabVisible());
  EXPECT_EQ(main().Tabs->ActivePage(), main().TSRealTime);
  EXPECT_EQ(main().RawSourceCB->ItemIndex(), 1);
  EXPECT_EQ(monitor::RawDisplay.RawDisplaySource, 1);
  const auto sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], kCommandCases[1].wire);

  // Waits up to 5000 ms of harness time for three test lines to show.
  ASSERT_TRUE(h.RunUntil([&] { return TestLinesShown() >= 3; }, 5000));
  EXPECT_GE(TestLinesShown("TEST PORT 9 4800,7,E"), 3);
  dialog().BTStopTest->UserClick();
  // Lines already on their way may still arrive within these 1500 ms, so the count is taken only
  // afterwards.
  h.Run(1500);  // what was on its way before the stop
  const int shown = TestLinesShown();
  h.Run(3000);
  // An unchanged count over 3000 more ms shows that the stop held.
  EXPECT_EQ(TestLinesShown(), shown);
  EXPECT_TRUE(dialog().Visible());  // the dialog stays open
}

}  // namespace
