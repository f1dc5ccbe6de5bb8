// The program and the simulated logger on the two ends of a real pty, in one
// thread: the simulator is served after every 5 ms step of the shared clock.
#include <gtest/gtest.h>

#include "link/LinkStatistics.h"
#include "link/PortSlots.h"
#include "monitor/StatusDisplay.h"
#include "sim/SimCommands.h"
#include "sim/SimLogger.h"
#include "support/AppHarness.h"

namespace {

using testsupport::AppHarness;
using toolkit::Color;

constexpr int64_t kStartMs = 1175781789000;  // 2007-04-05 14:03:09 UTC

class LoggerLink : public ::testing::Test {
 protected:
  // Builds the harness in the given time zone at kStartMs, then the simulator on the harness
  // clock, then maps COM1 to the simulator's pty. Members are initialized in declaration order,
  // not in this list's order, so h must stay declared before sim and sim before com1.
  explicit LoggerLink(const std::string& tz = "UTC", int simBaud = 9600)
      : h(tz, kStartMs), sim(h.clock, Options(simBaud)), com1(1, sim.SlavePath()) {
    // The hook runs after each clock step. Without it the simulator never reads what the program
    // writes and never answers, and every test would see a silent link.
    h.between = [this] { sim.Service(); };
  }
  // Only the baud differs from the default simulator options. A subclass passes 19200 to put the
  // simulator at a baud the program does not start with.
  static sim::SimOptions Options(int baud) {
    sim::SimOptions o;
    o.baud = baud;
    return o;
  }
  forms::TForm1& main() { return h.main(); }
  // Looks the window up by its class name, so the cast holds only while that name belongs to a
  // TStatsForm.
  forms::TStatsForm& stats() { return static_cast<forms::TStatsForm&>(h.form("TStatsForm")); }
  // Picks a port item and a format item in the logger port group. Every test picks port item 1,
  // which is mapped to the pty by com1.
  void Choose(int com, int format) {
    main().LoggerPortCB->UserChoose(com);
    main().LoggerSetupCB->UserChoose(format);
  }
  bool RunUntil(const std::function<bool()>& done, int64_t ms) { return h.RunUntil(done, ms); }
  // The drift text within a second of `seconds`: a status is stamped when the
  // logger builds it and shown up to a second later.
  bool DriftNear(int seconds, const char* direction) {
    // Tries the second before, the value itself and the second after. For 600 it accepts "Drift:
    // 00:09:59 Slow ", "Drift:  00:10:00 Slow " or "Drift:  00:10:01 Slow ", including the
    // trailing blank.
    for (int d = seconds - 1; d <= seconds + 1; ++d) {
      char text[64];
      std::snprintf(text, sizeof text, "Drift:  %02d:%02d:%02d %s ", d / 3600, (d % 3600) / 60,
                    d % 60, direction);
      if (main().LBDrift->Caption() == text) return true;
    }
    // Records a non-fatal failure showing the actual caption, so the test goes on. The caller's
    // EXPECT_TRUE also fails.
    ADD_FAILURE() << "drift shows \"" << main().LBDrift->Caption() << "\"";
    return false;
  }
  // Counts only set-clock commands among everything the simulator has taken. The bool adds 0 or 1
  // for each command.
  size_t ClockCommands() {
    size_t n = 0;
    for (const auto& c : sim.Commands()) n += c.code == sim::kCmdSetClock;
    return n;
  }

  AppHarness h;
  sim::SimLogger sim;
  testsupport::ComMapping com1;
};

// Opening the statistics window first lets its per-second labels be read later.
TEST_F(LoggerLink, StatusFillsTheGroupWithinTwoSeconds) {
  main().HostPortStats->UserClick();
  Choose(1, 6);
  // Choosing port item 1 must open slot 0 at once, before any traffic.
  ASSERT_TRUE(kvlink::IsPortOpen(0));
  // The group reaches this height only once a status has filled it, and that must happen within 2
  // s.
  EXPECT_TRUE(RunUntil([&] { return main().LoggerStatusGB->Height() == 280; }, 2000));
  EXPECT_EQ(main().LBOperation->Caption(), "Standby");
  EXPECT_EQ(main().LBDandT->Caption().substr(0, 8), "04/05/07");
  EXPECT_EQ(main().BTGetDirectory->Caption(), "Get HX-3 Directory");
  EXPECT_FALSE(main().LBDrift->Visible());
  // With no drift set, the clocks agree and no clock command may go out.
  EXPECT_EQ(ClockCommands(), 0u);

  // The logger's clock follows the simulator's, second by second.
  h.Run(3000);
  EXPECT_EQ(main().LBDandT->GetColor(), Color::clBtnFace);
  std::tm t{};
  // The harness zone is UTC here, so the expected text is the logger clock in UTC.
  platform::LocalTime(sim.LoggerClock(), &t);  // the logger's local clock, read as UTC here
  char expected[32];
  std::strftime(expected, sizeof expected, "%m/%d/%y   %H:%M", &t);
  EXPECT_EQ(main().LBDandT->Caption().substr(0, 16), expected);

  // The statistics window shows the traffic of each second.
  EXPECT_EQ(stats().SFLB[3]->Caption(), "Packets/Sec:  1");
  EXPECT_EQ(stats().SFLB[1]->Caption(), "Bytes/Sec:  132");
  EXPECT_EQ(stats().SFLB[3]->GetColor(), Color::clWindow);
  EXPECT_EQ(stats().SFLB[8]->Caption(), "No Data Timer: 002");
  EXPECT_TRUE(h.dialogs.boxes.empty());
}

TEST_F(LoggerLink, ADriftIsCorrectedByAClockCommand) {
  sim.SetDriftSeconds(-600);
  Choose(1, 6);
  // The drift is seen in the first statuses, and a clock command follows within 3 s.
  ASSERT_TRUE(RunUntil([&] { return ClockCommands() > 0; }, 3000));
  EXPECT_TRUE(main().LBDrift->Visible());
  EXPECT_TRUE(DriftNear(600, "Slow"));
  // The simulator takes the command; the next statuses show no drift and draw none.
  h.Run(2500);
  EXPECT_FALSE(main().LBDrift->Visible());
  // Takes a count, runs 3 s more and compares, which proves the corrected logger draws no further
  // command.
  const size_t sent = ClockCommands();
  h.Run(3000);
  EXPECT_EQ(ClockCommands(), sent);
  // After correction the simulator's own drift stays within one second of zero.
  EXPECT_LE(std::llabs(sim.Model().driftSeconds), 1);
}

TEST_F(LoggerLink, SynchronizeTimeNowSendsAtTheNextStatus) {
  // The click turns automatic synchronisation off, so a 30 s drift is shown but never sent on its
  // own.
  main().MenuAutoTimeUpdate->UserClick();  // automatic synchronisation off
  sim.SetDriftSeconds(30);
  Choose(1, 6);
  h.Run(3000);
  EXPECT_TRUE(DriftNear(30, "Fast"));
  EXPECT_EQ(ClockCommands(), 0u);
  main().MenuUpdateTimeNow->UserClick();
  // The command must go out within 1.5 s, that is, with the next status.
  ASSERT_TRUE(RunUntil([&] { return ClockCommands() == 1; }, 1500));
  // The menu item unchecks itself once the command is sent, so it acts only once.
  EXPECT_FALSE(main().MenuUpdateTimeNow->Checked());
  h.Run(2500);
  EXPECT_FALSE(main().LBDrift->Visible());
  EXPECT_EQ(ClockCommands(), 1u);
}

// A command reaches the logger and its effect shows in the statuses that follow.
TEST_F(LoggerLink, StopBringsASamplingLoggerToStandby) {
  sim.SetState(sim::kStateSampling);
  Choose(1, 6);
  ASSERT_TRUE(RunUntil([&] { return main().LBOperation->Caption() == "Sampling"; }, 2500));
  main().BTStop->UserClick();
  ASSERT_TRUE(RunUntil([&] { return main().LBOperation->Caption() == "Standby"; }, 2500));
  const auto commands = sim.Commands();
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(commands.back().code, sim::kCmdStop);
  const auto wire = sim.Received();
  // Takes the last 19 bytes the simulator received: four blanks and then BREAK three times.
  const std::string tail(wire.end() - 19, wire.end());
  EXPECT_EQ(tail, "    BREAKBREAKBREAK");
}

TEST_F(LoggerLink, ResetToMonitorSilencesTheLoggerUntilItIsBackInStandby) {
  sim.SetState(sim::kStateSampling);
  Choose(1, 6);
  ASSERT_TRUE(RunUntil([&] { return main().LBOperation->Caption() == "Sampling"; }, 2500));
  // The answer is queued before the click, so the confirmation box that the click opens takes OK.
  h.dialogs.QueueAnswer(toolkit::Answer::OK);
  main().ResetToMonitor->UserClick();
  // Packet count just after the reset, to measure how many packets still arrive.
  const uint32_t before = kvlink::Link.LinkStatistics.PacketCount;
  h.Run(2500);
  EXPECT_LE(kvlink::Link.LinkStatistics.PacketCount, before + 1) << "at most one already sent";
  // With the logger silent, the label keeps the last reported state.
  EXPECT_EQ(main().LBOperation->Caption(), "Sampling");
  // Statuses resume and show Standby within a further 2.5 s.
  EXPECT_TRUE(RunUntil([&] { return main().LBOperation->Caption() == "Standby"; }, 2500));
}

// The new ID goes out from the dialog; the label shows it once a status reports it.
TEST_F(LoggerLink, ANewLoggerIdShowsFromTheNextStatus) {
  Choose(1, 6);
  ASSERT_TRUE(RunUntil([&] { return main().LBOperation->Caption() == "Standby"; }, 2500));
  main().MenuChangeLoggerID->UserClick();
  auto& dialog = static_cast<forms::TMuxIDForm&>(h.form("TMuxIDForm"));
  EXPECT_EQ(dialog.LBCurrentMuxID->Caption(), "Current Logger ID:    1");
  dialog.UDMuxID->UserClick(toolkit::UDButton::Up);
  // Sends the ID shown after one Up step. The current-ID label changes only when a status reports
  // the new ID.
  dialog.BTSendMuxID->UserClick();
  EXPECT_TRUE(RunUntil(
      [&] { return dialog.LBCurrentMuxID->Caption() == "Current Logger ID:    3"; }, 2500));
  // The dialog stays open after sending.
  EXPECT_TRUE(dialog.Visible());
}

TEST_F(LoggerLink, SleepPutsTheLoggerToSleepUntilTheTypedTime) {
  Choose(1, 6);
  ASSERT_TRUE(RunUntil([&] { return main().LBOperation->Caption() == "Standby"; }, 2500));
  main().BTSleep->UserClick();
  auto& dialog = static_cast<forms::TSleepForm&>(h.form("TSleepForm"));
  dialog.METime->UserType("14:05:00");  // under two minutes ahead
  dialog.MEDate->UserType("04/05/07");
  h.dialogs.QueueAnswer(toolkit::Answer::OK);
  dialog.SleepButton->UserClick();
  // With OK queued for the confirmation, the sleep dialog closes as soon as the command goes out.
  EXPECT_FALSE(dialog.Visible());
  ASSERT_TRUE(RunUntil([&] { return main().LBOperation->Caption() == "Sleeping"; }, 2500));
  const auto commands = sim.Commands();
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(commands.back().code, sim::kCmdSleepUntil);
  EXPECT_EQ(commands.back().arg32, 1175781900);  // 2007-04-05 14:05:00
  // Waits up to two minutes of simulated time, enough to reach the typed wake time.
  EXPECT_TRUE(RunUntil([&] { return main().LBOperation->Caption() == "Standby"; }, 120000))
      << "awake at the wake time";
}

class LoggerLinkInSummer : public LoggerLink {
 protected:
  // Berlin is on daylight time at kStartMs, so the host's local time is an hour ahead of a logger
  // still on winter time.
  LoggerLinkInSummer() : LoggerLink("Europe/Berlin") {}
};

TEST_F(LoggerLinkInSummer, LoggerKeepsTheHostsLocalTime) {
  // The logger is an hour behind, so it shows as 3600 s Slow.
  sim.SetDriftSeconds(-3600);  // still on winter time
  Choose(1, 6);
  ASSERT_TRUE(RunUntil([&] { return ClockCommands() > 0; }, 3000));
  EXPECT_TRUE(DriftNear(3600, "Slow"));
  h.Run(2500);
  EXPECT_FALSE(main().LBDrift->Visible());
  // 14:03 UTC is 16:03 in Berlin in April.
  EXPECT_EQ(main().LBDandT->Caption().substr(0, 14), "04/05/07   16:");
}

class LoggerLinkAtOddOffset : public LoggerLink {
 protected:
  // Kathmandu is UTC+5:45 and keeps no daylight time. 14:03 UTC reads there as 19:48.
  LoggerLinkAtOddOffset() : LoggerLink("Asia/Kathmandu") {}
};

TEST_F(LoggerLinkAtOddOffset, NoDaylightTimeAndAQuarterHourOffset) {
  Choose(1, 6);
  h.Run(3000);
  EXPECT_FALSE(main().LBDrift->Visible());
  // Host and logger agree on the offset, so neither drift nor a clock command appears.
  EXPECT_EQ(ClockCommands(), 0u);
  EXPECT_EQ(main().LBDandT->Caption().substr(0, 17), "04/05/07   19:48:");
}

TEST_F(LoggerLink, FirmwareWarningAndBadFlashPanel) {
  // Major 6 and minor 50 are shown as "6.50" in the warning window.
  sim.SetFirmware(6, 50);
  Choose(1, 6);
  ASSERT_TRUE(RunUntil([&] { return h.form("TForm2").Visible(); }, 2000));
  EXPECT_EQ(h.form("TForm2").Find("Label1")->Caption(),
            "This Host Program is incompatible with Firmware Version 6.50");
  EXPECT_FALSE(main().FlashPanel->Visible());
  // A reply carrying 4 bad flash blocks must show the panel and set the count. A reply carrying 0
  // must hide it again.
  sim.SendReply(4);
  ASSERT_TRUE(RunUntil([&] { return main().FlashPanel->Visible(); }, 2000));
  EXPECT_EQ(monitor::StatusDisplay.BadFlashCount, 4);
  sim.SendReply(0);
  EXPECT_TRUE(RunUntil([&] { return !main().FlashPanel->Visible(); }, 2000));
}

TEST_F(LoggerLink, ASilentLinkIsFlagged) {
  sim::Faults quiet;
  quiet.silent = true;
  sim.SetFaults(quiet);
  Choose(1, 6);
  // Hides the group first, so its reappearance shows the silence brought it back.
  main().HideLoggerPortSetupGroup();
  h.Run(4000);
  EXPECT_EQ(main().LoggerPortCB->GetColor(), Color::clRed);
  EXPECT_TRUE(main().LoggerPortGB->Visible());
  // Only the port combo turns red; silence does not blame the format.
  EXPECT_EQ(main().LoggerSetupCB->GetColor(), Color::clWindow);
  // The logger speaks again: the colours go back.
  sim.SetFaults({});
  EXPECT_TRUE(RunUntil([&] { return main().LoggerPortCB->GetColor() == Color::clWindow; }, 2000));
}

TEST_F(LoggerLink, NoiseAndSplitPacketsStillGetThrough) {
  sim::Faults f;
  f.noiseBytes = 7;
  f.splitPieces = 4;
  f.splitGapMs = 30;
  sim.SetFaults(f);
  Choose(1, 6);
  // Over 5 s at least four statuses must survive noise and packets split into pieces 30 ms apart.
  h.Run(5000);
  EXPECT_GE(kvlink::Link.LinkStatistics.PacketCount, 4u);
  EXPECT_EQ(main().LBOperation->Caption(), "Standby");
  EXPECT_EQ(main().LoggerSetupCB->GetColor(), Color::clWindow);
}

TEST_F(LoggerLink, BadChecksumsLookLikeAWrongFormat) {
  sim::Faults f;
  f.badChecksums = true;
  sim.SetFaults(f);
  Choose(1, 6);
  h.Run(5000);
  // Every packet fails its checksum, so none counts. The format combo turns red as if the format
  // were wrong.
  EXPECT_EQ(kvlink::Link.LinkStatistics.PacketCount, 0u);
  EXPECT_EQ(main().LoggerSetupCB->GetColor(), Color::clRed);
}

TEST_F(LoggerLink, AHangUpReadsAsSilenceAndThePortOpensAgainOnceBack) {
  Choose(1, 6);
  h.Run(2000);
  const uint32_t before = kvlink::Link.LinkStatistics.PacketCount;
  ASSERT_GE(before, 1u);
  // The simulator drops its end of the pty. The program reads nothing, so the packet count must
  // stay where it was.
  sim.HangUp();
  h.Run(4000);
  EXPECT_EQ(kvlink::Link.LinkStatistics.PacketCount, before);
  EXPECT_TRUE(kvlink::IsPortOpen(0)) << "the slot stays as the program sees it";
  EXPECT_EQ(main().LoggerPortCB->GetColor(), Color::clRed);
  sim.ComeBack();
  // Maps COM1 again to the simulator's path once it is back. The mapping lasts to the end of the
  // test.
  testsupport::ComMapping again(1, sim.SlavePath());
  // Choosing the port again reopens it and packets resume within 2 s.
  main().LoggerPortCB->UserChoose(1);
  EXPECT_TRUE(RunUntil([&] { return kvlink::Link.LinkStatistics.PacketCount > before; }, 2000));
  EXPECT_TRUE(h.dialogs.boxes.empty());
}

// A simulator at 19200: a pty carries no parity, so 9600 7E1 would "answer" a
// simulator at 9600; at 19200 the search has no 7E1 twin to stop at.
class LoggerLinkAt19200 : public LoggerLink {
 protected:
  // Same fixture with the simulator at 19200.
  LoggerLinkAt19200() : LoggerLink("UTC", 19200) {}
};

TEST_F(LoggerLinkAt19200, GarbageAtAWrongBaudIsFlagged) {
  Choose(1, 6);
  main().HideLoggerPortSetupGroup();
  h.Run(5000);
  // Bytes do arrive, but none forms a packet, so both the format and the port show red.
  EXPECT_GT(kvlink::Link.LinkStatistics.TotalInputBytes, 0u);
  EXPECT_EQ(kvlink::Link.LinkStatistics.PacketCount, 0u);
  EXPECT_EQ(main().LoggerSetupCB->GetColor(), Color::clRed);
  EXPECT_EQ(main().PLoggerPort->GetColor(), Color::clRed);
  EXPECT_TRUE(main().LoggerPortGB->Visible());
}

TEST_F(LoggerLinkAt19200, TheSearchFindsTheLoggersBaud) {
  Choose(1, 11);  // 115200
  main().AutoBaudRateDetection->UserClick();
  EXPECT_EQ(main().LoggerSetupCB->Text(), "115200");
  std::vector<std::string> tried;
  // Keeps serving the simulator and records each baud the search shows, one entry for each change.
  h.between = [&] {
    sim.Service();
    const std::string now = main().LoggerSetupCB->Text();
    if (tried.empty() || tried.back() != now) tried.push_back(now);
  };
  ASSERT_TRUE(RunUntil([&] { return !main().AutoBaudRateDetection->Checked(); }, 30000));
  // The search steps down from 115200 and stops at the first baud that yields packets.
  EXPECT_EQ(tried, (std::vector<std::string>{"115200", "57600", "38400", "19200"}));
  EXPECT_EQ(main().LoggerSetupCB->Text(), "19200");
  EXPECT_EQ(kvlink::PortSlots[0].lineSettings.baud, 19200);
  // The search has ended and the link is no longer in auto-baud mode.
  EXPECT_EQ(kvlink::Link.AutoBaudActive, 0);
  h.Run(3000);
  EXPECT_EQ(main().LoggerSetupCB->GetColor(), Color::clWindow);
  EXPECT_EQ(main().LBOperation->Caption(), "Standby");
}

}  // namespace
