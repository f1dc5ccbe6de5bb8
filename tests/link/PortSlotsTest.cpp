/*
 * Tests the port slot table: mapping bauds and format codes, opening mapped COM numbers onto
 * pseudo-terminals, closing with "OFF" or with no port, failures reported in a box and on standard
 * error, drop counts and once-per-opening warnings on output slots, watch rests, and nesting of
 * warning boxes. ComMapping points a COM number at a device path, and ScriptedDialogs records
 * every box and beep instead of showing it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "link/Commands.h"
#include "link/PortSlots.h"
#include "link/Warning.h"
#include "platform/SerialPort.h"
#include "support/AppHarness.h"
#include "support/Pty.h"
#include "support/ScriptedDialogs.h"
#include "support/WaitUntil.h"

namespace {

using kvlink::PortSlots;

class PortSlotsTest : public ::testing::Test {
 protected:
  // Tables are reset before each test and every port is released after it, so no slot carries over
  // between tests.
  void SetUp() override { kvlink::ResetPortTables(); }
  void TearDown() override { kvlink::ReleaseAllPorts(); }
  testsupport::ScriptedDialogs dialogs;
};

TEST_F(PortSlotsTest, BaudAndSetupCodes) {
  struct Row {
    int baud, bits, code;
  } rows[] = {{600, 8, 1},   {1200, 8, 2},   {2400, 8, 3},   {4800, 8, 4},
              {4800, 7, 5},  {9600, 8, 6},   {9600, 7, 7},   {19200, 8, 8},
              {38400, 8, 9}, {57600, 8, 10}, {115200, 8, 11}};
  for (const Row& r : rows) {
    // Clearing the code first makes each check see only what this call stored.
    PortSlots[3].formatCode = 0;
    kvlink::SetPortBaudCode(3, r.baud, r.bits);
    EXPECT_EQ(PortSlots[3].formatCode, r.code) << r.baud;
  }
  // 300 baud is not in the table, so the code stays 11, left there by the last row.
  kvlink::SetPortBaudCode(3, 300, 8);
  EXPECT_EQ(PortSlots[3].formatCode, 11) << "a baud outside the table stores nothing";

  EXPECT_EQ(kvlink::SetPortSetupCode(2, 0), 0);
  EXPECT_EQ(PortSlots[2].formatCode, 6);
  EXPECT_EQ(kvlink::SetPortSetupCode(2, 7), 7);
  EXPECT_EQ(PortSlots[2].formatCode, 7);
  EXPECT_EQ(kvlink::SetPortSetupCode(2, 12), 12);
  EXPECT_EQ(PortSlots[2].formatCode, 6) << "ON and unknown codes store 9600 8N1";
}

TEST_F(PortSlotsTest, OpenFailureShowsTheBoxAndLeavesTheSlotClosed) {
  testsupport::ComMapping com4(4, "/nonexistent/kvhost-tty");
  // The open returns the requested format code even though the device cannot be opened.
  EXPECT_EQ(kvlink::OpenPortWithSetup(0, 4, 6), 6);
  EXPECT_FALSE(kvlink::IsPortOpen(0));
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].caption, "Could Not Open COM4");
  EXPECT_EQ(dialogs.boxes[0].text, "COM4 may already be assigned or may not exist");
  EXPECT_EQ(dialogs.boxes[0].icon, toolkit::Icon::None);
  EXPECT_TRUE(dialogs.beeps.empty());
  uint8_t buf[16];
  EXPECT_EQ(kvlink::ReadPort(0, buf, sizeof buf), 0u);
  // Sending on a closed slot must not raise a second box.
  kvlink::SendCommand(0, kvlink::CmdGetSetup);  // takes nothing, says nothing
  EXPECT_EQ(dialogs.boxes.size(), 1u);
}

TEST_F(PortSlotsTest, HighComNumbersUseTheirOwnDevice) {
  testsupport::Pty pty;
  testsupport::ComMapping com12(12, pty.SlavePath());
  kvlink::OpenPortWithSetup(0, 12, 8);
  EXPECT_EQ(PortSlots[0].comNumber, 12);
  EXPECT_EQ(PortSlots[0].port.Device(), pty.SlavePath());
  // Code 8 maps to 19200 baud, and the far end of the pty must see that rate.
  EXPECT_EQ(pty.SlaveBaud(), 19200);
  kvlink::SendCommand(0, kvlink::CmdGetSetup);
  auto got = pty.ReadFor(12, 5000);
  // These are the same bytes as the GetSetup packet in the codec test, so the slot writes the
  // packet unchanged.
  EXPECT_EQ(got, (std::vector<uint8_t>{2, 2, 0xAC, 0xAC, 0, 0, 0, 0, 0, 0, 0x5C, 1}));
}

TEST_F(PortSlotsTest, OffAndNoPortSelected) {
  testsupport::Pty pty;
  testsupport::ComMapping com1(1, pty.SlavePath());
  kvlink::OpenPortWithSetup(0, 1, 8);
  ASSERT_TRUE(kvlink::IsPortOpen(0));
  // "OFF" closes the port and keeps its format.
  EXPECT_EQ(kvlink::OpenPortWithSetup(0, 1, 0), 0);
  EXPECT_FALSE(kvlink::IsPortOpen(0));
  EXPECT_EQ(PortSlots[0].formatCode, 8);
  // "No Port Selected" closes it and stores the chosen format.
  kvlink::OpenPortWithSetup(0, 1, 8);
  EXPECT_EQ(kvlink::OpenPortWithSetup(0, 0, 3), 0);
  EXPECT_FALSE(kvlink::IsPortOpen(0));
  EXPECT_EQ(PortSlots[0].formatCode, 3);
  EXPECT_TRUE(dialogs.boxes.empty());
}

// Code 5 opens at 4800 and code 7 at 9600, both with 7 data bits and even parity; only the last
// open, code 7, sets the baud checked below.
TEST_F(PortSlotsTest, SevenBitFormatsOpen) {
  testsupport::Pty pty;
  testsupport::ComMapping com1(1, pty.SlavePath());
  for (int code : {5, 7}) {
    kvlink::OpenPortWithSetup(0, 1, code);
    EXPECT_TRUE(kvlink::IsPortOpen(0)) << code;
    EXPECT_EQ(PortSlots[0].lineSettings.dataBits, 7);
    EXPECT_EQ(PortSlots[0].lineSettings.parity, platform::Parity::Even);
  }
  EXPECT_EQ(pty.SlaveBaud(), 9600);
}

// A PC output slot whose far end reads nothing: its writes drop what does not fit and
// count it for the slot's opening; a warning kept by FirstTimeThisOpening comes once
// per opening, again after the slot is opened again, and never while it is closed.
TEST_F(PortSlotsTest, AnOutputSlotCountsWhatItDropsAndWarnsOncePerOpening) {
  testsupport::Pty pty;
  testsupport::ComMapping com6(6, pty.SlavePath());
  const std::vector<uint8_t> record(400, 'r');
  uint64_t warned = 0;
  // Slot 2 is still closed here, so a write takes no bytes and counts none as dropped.
  EXPECT_EQ(kvlink::WritePortWithoutWaiting(2, record.data(), record.size()), 0u);
  EXPECT_EQ(kvlink::PortDroppedBytes(2), 0u) << "a closed slot takes nothing, drops nothing";
  EXPECT_FALSE(kvlink::FirstTimeThisOpening(2, warned));

  for (int opening = 1; opening <= 2; ++opening) {
    SCOPED_TRACE(opening);
    kvlink::OpenPortWithSetup(2, 6, 2);  // COM6 at 1200
    ASSERT_TRUE(kvlink::IsPortOpen(2));
    EXPECT_EQ(kvlink::PortDroppedBytes(2), 0u);
    size_t passed = 0, written = 0;
    // Keeps writing 400-byte records until the far end's buffer fills and something is dropped,
    // stopping after 1 MiB so the loop always ends.
    while (kvlink::PortDroppedBytes(2) == 0 && passed < (1u << 20)) {
      written += kvlink::WritePortWithoutWaiting(2, record.data(), record.size());
      passed += record.size();
    }
    // Every byte passed in is either taken or counted as dropped, none is lost from the count.
    EXPECT_EQ(passed, written + kvlink::PortDroppedBytes(2));
    EXPECT_TRUE(kvlink::FirstTimeThisOpening(2, warned));
    EXPECT_FALSE(kvlink::FirstTimeThisOpening(2, warned));
    // Empties the pty so the next opening starts with room to write.
    pty.ReadAvailable();
  }
  kvlink::CloseCommPort(2);
  // Closing the slot clears its drop count.
  EXPECT_EQ(kvlink::PortDroppedBytes(2), 0u);
  EXPECT_FALSE(kvlink::FirstTimeThisOpening(2, warned));
  EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(PortSlotsTest, OnlyTheLoggerPortRestsItsWatchWhileTheTickReadsIt) {
  // The receive step reads the logger port every 5 ms; no tick reads the other slots,
  // whose watches drain them for good.
  struct RestCounter : platform::PortWatcher {
    // Installs itself as the port watcher for the length of the test and only records calls to
    // Rest.
    RestCounter() { platform::SetPortWatcher(this); }
    ~RestCounter() override { platform::SetPortWatcher(nullptr); }
    void Watch(int, platform::SerialPort*) override {}
    void Unwatch(int) override {}
    void Rest(int fd, int ms) override { rests.push_back({fd, ms}); }
    std::vector<std::pair<int, int>> rests;
  } watcher;
  testsupport::Pty logger, other;
  testsupport::ComMapping com1(1, logger.SlavePath());
  testsupport::ComMapping com2(2, other.SlavePath());
  kvlink::OpenPortWithSetup(0, 1, 6);
  kvlink::OpenPortWithSetup(3, 2, 6);
  ASSERT_TRUE(kvlink::IsPortOpen(0));
  ASSERT_TRUE(kvlink::IsPortOpen(3));
  logger.Write("a", 1);
  other.Write("b", 1);
  for (int slot : {0, 3}) {
    platform::SerialPort& port = PortSlots[slot].port;
    // Drains each port the way its watch would, until the single byte written to it is buffered.
    ASSERT_TRUE(testsupport::WaitUntil([&] {
      port.Drain();  // as the watch does when the descriptor is readable
      return port.Buffered() == 1;
    }));
  }
  // Only slot 0's descriptor gets a rest, one of 10 ms; slot 3 gets none.
  EXPECT_EQ(watcher.rests, (std::vector<std::pair<int, int>>{{PortSlots[0].port.Fd(), 10}}));
}

TEST_F(PortSlotsTest, TheSameDeviceInTwoSlotsFailsTheSecondOpen) {
  testsupport::Pty pty;
  testsupport::ComMapping com1(1, pty.SlavePath());
  kvlink::OpenPortWithSetup(0, 1, 6);
  kvlink::OpenPortWithSetup(1, 1, 6);
  EXPECT_TRUE(kvlink::IsPortOpen(0));
  EXPECT_FALSE(kvlink::IsPortOpen(1));
  // The device stays held by slot 0, so opening it in slot 1 fails with one box.
  EXPECT_EQ(dialogs.CountCaption("Could Not Open COM1"), 1);
}

// Beside the box, which says the same for every failure, the terminal gets the device
// and the reason, as serial programs report it.
TEST_F(PortSlotsTest, OpenFailureWritesTheDeviceAndTheReasonToStandardError) {
  testsupport::Pty pty;
  char tmpl[] = "/tmp/kvhost-slots-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  const std::string plain = dir + "/plain-file";
  std::FILE* f = std::fopen(plain.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  testsupport::ComMapping com1(1, pty.SlavePath());
  // Holding the pty in slot 0 makes the third case below fail as "already in use".
  kvlink::OpenPortWithSetup(0, 1, 6);  // holds the pty
  ASSERT_TRUE(kvlink::IsPortOpen(0));
  struct Case {
    std::string device;
    std::string reason;
  } cases[] = {
      {"/nonexistent/kvhost-tty", "No such file or directory"},
      {plain, "not a serial device"},
      {pty.SlavePath(), "already in use"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    testsupport::ComMapping com4(4, c.device);
    testing::internal::CaptureStderr();
    kvlink::OpenPortWithSetup(1, 4, 6);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "kvhost: " + c.device + ": " + c.reason + "\n");
    EXPECT_FALSE(kvlink::IsPortOpen(1));
  }
  // Each of the three failures also shows the same "Could Not Open COM4" box.
  EXPECT_EQ(dialogs.CountCaption("Could Not Open COM4"), 3);
  // Choosing no port, or "OFF", is no failure and says nothing.
  testing::internal::CaptureStderr();
  kvlink::OpenPortWithSetup(1, 0, 6);
  kvlink::OpenPortWithSetup(1, 4, 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  std::remove(plain.c_str());
  ::rmdir(dir.c_str());
}

TEST_F(PortSlotsTest, PortWhoseDeviceHangsUpSaysSoOnceOnStandardError) {
  testsupport::Pty pty;
  testsupport::ComMapping com1(1, pty.SlavePath());
  kvlink::OpenPortWithSetup(0, 1, 6);
  ASSERT_TRUE(kvlink::IsPortOpen(0));
  pty.HangUp();
  testing::internal::CaptureStderr();
  uint8_t buf[16];
  // Three reads and three sends after the hang-up produce only one line on standard error.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(kvlink::ReadPort(0, buf, sizeof buf), 0u);
    kvlink::SendCommand(0, kvlink::CmdGetSetup);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "kvhost: " + pty.SlavePath() + ": hung up\n");
  EXPECT_TRUE(kvlink::IsPortOpen(0)) << "the slot stays as the system sees it";
  EXPECT_TRUE(dialogs.boxes.empty());
}

TEST(WarningBox, BeepsAndShowsAtMostTenAtOnce) {
  testsupport::ScriptedDialogs dialogs;
  kvlink::ResetWarnings();
  int raised = 0;
  // Runs while each box is open, raising up to 11 more warnings one inside the other.
  dialogs.whileOpen = [&](const testsupport::RecordedBox&) {
    // Timer steps raise further warnings while the first ones are still open.
    if (raised < 11) {
      ++raised;
      kvlink::ShowWarning("Nested", "warning " + std::to_string(raised));
    }
  };
  kvlink::ShowWarning("First", "text");
  // Only the first warning and nine nested ones are shown, up to a depth of 10, each with one
  // exclamation beep; warnings raised past that depth show nothing.
  EXPECT_EQ(dialogs.boxes.size(), 10u);
  EXPECT_EQ(dialogs.beeps.size(), 10u);
  EXPECT_EQ(dialogs.boxes[0].caption, "First");
  EXPECT_EQ(dialogs.boxes[0].text, "text");
  EXPECT_EQ(dialogs.boxes[9].depth, 10);
  EXPECT_EQ(dialogs.beeps[0], toolkit::BeepKind::Exclamation);
  // The depth is back to 0 once every box has closed.
  EXPECT_EQ(kvlink::Warnings.WarningDepth, 0);
}

TEST(WarningBox, DepthIsReleasedWhenTheBoxThrows) {
  testsupport::ScriptedDialogs dialogs;
  kvlink::ResetWarnings();
  // The box throws while open; the depth must still drop back to 0 as the exception leaves
  // ShowWarning.
  dialogs.whileOpen = [](const testsupport::RecordedBox&) { throw std::runtime_error("gone"); };
  EXPECT_THROW(kvlink::ShowWarning("c", "t"), std::runtime_error);
  EXPECT_EQ(kvlink::Warnings.WarningDepth, 0);
}

}  // namespace
