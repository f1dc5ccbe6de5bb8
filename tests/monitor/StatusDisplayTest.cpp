/*
 * Checks how ShowLoggerStatus turns a raw status record into the main form's labels, the other
 * forms and the clock commands it sends. The fixture starts the harness at kUtc in a chosen time
 * zone and lets the host clock run. Reset then writes a plausible record straight into
 * Receive.LoggerStatus at the st:: offsets. Each test patches single fields with the little-endian
 * writers and calls Show, which raises StatusReceived before the display runs. ClockSync also
 * opens the logger port on a pty and reads back the 12-byte packets the host writes.
 */
#include <gtest/gtest.h>

#include "link/ByteOrder.h"
#include "link/Commands.h"
#include "link/HostClock.h"
#include "link/ReceiveStep.h"
#include "monitor/StatusDisplay.h"
#include "support/AppHarness.h"
#include "support/Packets.h"
#include "support/Pty.h"

namespace {

namespace st = monitor::status;
using testsupport::AppHarness;

// 2007-04-05 14:03:09 UTC.
constexpr int64_t kUtc = 1175781789;

class StatusDisplay : public ::testing::Test {
 protected:
  // The second argument is the start time, kUtc in thousandths of a second.
  explicit StatusDisplay(const std::string& tz = "UTC") : h(tz, kUtc * 1000) {
    // Running the harness first sets HostLocalSeconds, which Reset copies into the logger clock.
    h.Run(5);  // the host clock runs
    Reset();
  }
  // A plausible record: version 7.09, the logger's clock on the host's.
  void Reset() {
    kvlink::Receive.LoggerStatus.fill(0);
    kvlink::Receive.LoggerStatus[0] = kvlink::Receive.LoggerStatus[1] = 3;
    I16(st::kState, 9);
    I16(st::kLoggerId, 1);
    I16(st::kMeterType, 2);
    // The major version sits in the top 4 bits and the minor in the 8 bits below it, giving 7.09
    // here and 6.99 in the warning test.
    U32(st::kFirmwareWord, (7u << 28) | (9u << 20));
    I32(st::kLoggerClock, static_cast<int32_t>(kvlink::HostClock.HostLocalSeconds));
  }
  void I16(int at, int16_t v) {
    // The cast through uint16_t keeps a negative value's two's complement bits.
    kvlink::PutU16LE(&kvlink::Receive.LoggerStatus[at], static_cast<uint16_t>(v));
  }
  void I32(int at, int32_t v) {
    kvlink::PutU32LE(&kvlink::Receive.LoggerStatus[at], static_cast<uint32_t>(v));
  }
  void U32(int at, uint32_t v) { kvlink::PutU32LE(&kvlink::Receive.LoggerStatus[at], v); }
  void Show() {
    // ShowLoggerStatus acts on this flag and clears it, as FirstStatusExpandsTheGroup checks.
    kvlink::Receive.StatusReceived = 1;
    main().ShowLoggerStatus();
  }
  forms::TForm1& main() { return h.main(); }
  std::string Text(toolkit::Control* c) { return c->Caption(); }

  AppHarness h;
};

TEST_F(StatusDisplay, FirstStatusExpandsTheGroup) {
  Show();
  EXPECT_EQ(main().LoggerStatusGB->Height(), 280);
  EXPECT_EQ(main().LoggerStatusGB->GetColor(), toolkit::Color::clBtnFace);
  EXPECT_TRUE(main().LBDandT->Visible());
  EXPECT_EQ(kvlink::Receive.StatusReceived, 0);
  EXPECT_EQ(Text(main().LBOperation), "Standby");
  // The date is shown month first with a two-digit year, taken from the logger clock set equal to
  // the host's.
  EXPECT_EQ(Text(main().LBDandT), "04/05/07   14:03:09");
  EXPECT_EQ(main().LBDrift->Visible(), false);
  EXPECT_EQ(monitor::StatusDisplay.CurrentLoggerState, 9);
  EXPECT_EQ(monitor::StatusDisplay.LoggerMeterType, 2);
  // Meter type 2 gives the short name used in both button texts.
  EXPECT_EQ(monitor::StatusDisplay.LoggerShortName, "HX-3");
  EXPECT_EQ(Text(main().BTClearMemory), "Clear HX-3 Memory");
  EXPECT_EQ(Text(main().BTGetDirectory), "Get HX-3 Directory");
  auto& sleep = static_cast<forms::TSleepForm&>(h.form("TSleepForm"));
  EXPECT_EQ(Text(sleep.SleepTime), "14:03:09");
  EXPECT_EQ(Text(sleep.SleepDate), "04/05/07");
  EXPECT_EQ(Text(h.form("TMuxIDForm").Find("LBCurrentMuxID")), "Current Logger ID:    1");
  EXPECT_FALSE(h.form("TForm2").Visible());
  EXPECT_TRUE(h.dialogs.boxes.empty());
}

TEST_F(StatusDisplay, ValueTexts) {
  struct Case {
    const char* what;
    std::function<void()> set;
    toolkit::Control* (*label)(forms::TForm1&);
    const char* text;
  };
  // Worked examples: a bad state prints as 32-bit hex with at least two digits, so -1 gives
  // ffffffff. The largest time left, 4294967295 s, is 1193046 h, 28 min and 15 s, with hours left
  // unbounded.
  const Case cases[] = {
      {"state 11", [&] { I16(st::kState, 11); },
       [](forms::TForm1& f) -> toolkit::Control* { return f.LBOperation; }, "Invalid Status 0b"},
      {"state -1", [&] { I16(st::kState, -1); },
       [](forms::TForm1& f) -> toolkit::Control* { return f.LBOperation; },
       "Invalid Status ffffffff"},
      {"state 30", [&] { I16(st::kState, 30); },
       [](forms::TForm1& f) -> toolkit::Control* { return f.LBOperation; }, "End of Run"},
      {"time left 59", [&] { U32(st::kTimeLeft, 59); },
       [](forms::TForm1& f) -> toolkit::Control* { return f.LBTimeLeft; }, " 0:59"},
      {"time left 3599", [&] { U32(st::kTimeLeft, 3599); },
       [](forms::TForm1& f) -> toolkit::Control* { return f.LBTimeLeft; }, "59:59"},
      {"time left 3600", [&] { U32(st::kTimeLeft, 3600); },
       [](forms::TForm1& f) -> toolkit::Control* { return f.LBTimeLeft; }, " 1:00:00"},
      {"time left max", [&] { U32(st::kTimeLeft, 0xFFFFFFFFu); },
       [](forms::TForm1& f) -> toolkit::Control* { return f.LBTimeLeft; }, "1193046:28:15"},
      {"no run", [&] { I16(st::kRunNumber, -1); },
       [](forms::TForm1& f) -> toolkit::Control* { return f.LBRunNumber; }, "Run Number:"},
      {"run 7", [&] { I16(st::kRunNumber, 7); },
       [](forms::TForm1& f) -> toolkit::Control* { return f.LBRunNumber; }, "Run Number:  007"},
      {"run size 1023",
       [&] {
         // Each file size takes 4 bytes, so offset 4 is entry 1 and offset 40 entry 10. 1023 bytes
         // shown in whole K give 0.
         I32(st::kFileSizes + 4, 1000);
         I32(st::kFileSizes + 40, 23);
       },
       [](forms::TForm1& f) -> toolkit::Control* { return f.LBRunSize; }, "Run File Size:  0 K"},
      {"run size 2048, entry 0 not counted",
       [&] {
         // Entry 0 is left out of the run size.
         I32(st::kFileSizes, 999999);
         I32(st::kFileSizes + 8, 2048);
       },
       [](forms::TForm1& f) -> toolkit::Control* { return f.LBRunSize; }, "Run File Size:  2 K"},
      {"run size beyond 32 bits",
       [&] {
         // Ten entries of 0x7FFFFFFF sum to 21474836470, beyond 32 bits; divided by 1024 and cut,
         // that gives 20971519.
         for (int k = 1; k <= 10; ++k) I32(st::kFileSizes + 4 * k, 0x7FFFFFFF);
       },
       [](forms::TForm1& f) -> toolkit::Control* { return f.LBRunSize; },
       "Run File Size:  20971519 K"},
      {"power bits 4..7", [&] { I16(st::kPowerBits, 0x00F0); },
       [](forms::TForm1& f) -> toolkit::Control* { return f.LBPower; }, "Power: 0000 1111"},
      {"power bits 0 and 2, high bits ignored",
       [&] { I16(st::kPowerBits, static_cast<int16_t>(0xFF05)); },
       [](forms::TForm1& f) -> toolkit::Control* { return f.LBPower; }, "Power: 1010 0000"},
      {"12345 mV", [&] { I16(st::kVoltageNow, 12345); },
       [](forms::TForm1& f) -> toolkit::Control* { return f.LBCurrentV; }, "12.3 V"},
      {"12350 mV", [&] { I16(st::kVoltageStart, 12350); },
       [](forms::TForm1& f) -> toolkit::Control* { return f.LBStartV; }, "12.3 V"},
      {"9876 mV", [&] { I16(st::kVoltageEnd, 9876); },
       [](forms::TForm1& f) -> toolkit::Control* { return f.LBEndV; }, " 9.9 V"},
      {"negative mV", [&] { I16(st::kVoltageNow, -32768); },
       [](forms::TForm1& f) -> toolkit::Control* { return f.LBCurrentV; }, "-32.8 V"},
      {"free memory", [&] { I32(st::kFreeMemory, 2047); },
       [](forms::TForm1& f) -> toolkit::Control* { return f.LBFreeDisk; }, "1 K"},
      {"negative memory rounds toward zero", [&] { I32(st::kTotalMemory, -2047); },
       [](forms::TForm1& f) -> toolkit::Control* { return f.LBTotalDisk; }, "-1 K"},
  };
  for (const Case& c : cases) {
    Reset();
    c.set();
    Show();
    EXPECT_EQ(Text(c.label(main())), c.text) << c.what;
  }
}

TEST_F(StatusDisplay, RunStopSwitchIsChangeDriven) {
  struct Step {
    int16_t code;
    bool visible;
    const char* text;
  } steps[] = {{2, true, "Run/Stop Switch: RUN"},      {0, false, "Run/Stop Switch: RUN"},
               {-3, false, "Run/Stop Switch:  Error"}, {1, true, "Run/Stop Switch: STOP"},
               {4, true, "Run/Stop Switch: Disabled"}, {5, true, "Run/Stop Switch:  Error"}};
  for (const Step& s : steps) {
    I16(st::kRunStopSwitch, s.code);
    Show();
    EXPECT_EQ(main().LBRunStop->Visible(), s.visible) << s.code;
    EXPECT_EQ(Text(main().LBRunStop), s.text) << s.code;
  }
  // The same code twice changes nothing the second time.
  main().LBRunStop->SetCaption("changed elsewhere");
  Show();
  EXPECT_EQ(Text(main().LBRunStop), "changed elsewhere");
}

TEST_F(StatusDisplay, FirmwareWarningOncePerStart) {
  auto& warning = static_cast<forms::TForm2&>(h.form("TForm2"));
  // Minor 100 still fits the 8 bits, and 6.100 does not warn where 6.99 does, so minor versions
  // compare as numbers. The low bits 0x0C1F07 play no part.
  for (auto [major, minor] : {std::pair{7u, 0u}, {6u, 100u}}) {
    U32(st::kFirmwareWord, (major << 28) | (minor << 20) | 0x0C1F07);
    Show();
    EXPECT_FALSE(warning.Visible()) << major << "." << minor;
  }
  U32(st::kFirmwareWord, (6u << 28) | (99u << 20));
  Show();
  EXPECT_TRUE(warning.Visible());
  EXPECT_EQ(Text(warning.Label1), "This Host Program is incompatible with Firmware Version 6.99");
  EXPECT_TRUE(h.dialogs.boxes.empty()) << "the warning dialog is not the shared box";
  warning.Button1->UserClick();
  EXPECT_FALSE(warning.Visible());
  // Once dismissed, the warning stays hidden for later statuses.
  Show();
  EXPECT_FALSE(warning.Visible());
}

TEST_F(StatusDisplay, LoggerIdOutOfRangeShowsTheIdDialog) {
  auto& dialog = h.form("TMuxIDForm");
  // Ids 1 and 254 pass; 0 and 255 open the logger id dialog.
  for (int16_t id : {1, 254}) {
    I16(st::kLoggerId, id);
    Show();
    EXPECT_FALSE(dialog.Visible()) << id;
  }
  for (int16_t id : {0, 255}) {
    dialog.Hide();
    I16(st::kLoggerId, id);
    Show();
    EXPECT_TRUE(dialog.Visible()) << id;
  }
  EXPECT_EQ(Text(dialog.Find("LBCurrentMuxID")), "Current Logger ID:  255");
}

TEST_F(StatusDisplay, MeterTypeOutsideTheTableKeepsTheTexts) {
  // Type 3 gives the Vestro texts; type 9 then leaves the texts and short name as they were while
  // the stored type still becomes 9.
  I16(st::kMeterType, 3);
  Show();
  EXPECT_EQ(Text(main().BTGetDirectory), "Get Vestro Directory");
  I16(st::kMeterType, 9);
  Show();
  EXPECT_EQ(Text(main().BTGetDirectory), "Get Vestro Directory");
  EXPECT_EQ(monitor::StatusDisplay.LoggerShortName, "Vestro");
  EXPECT_EQ(monitor::StatusDisplay.LoggerMeterType, 9);
}

TEST_F(StatusDisplay, LoggerTimeTurnsYellowWhenStatusesStop) {
  Show();
  EXPECT_EQ(main().LBDandT->GetColor(), toolkit::Color::clBtnFace);
  // After 2000 of harness time with no new status the time label stays normal; 1000 more turn it
  // yellow.
  h.Run(2000);
  EXPECT_EQ(main().LBDandT->GetColor(), toolkit::Color::clBtnFace);
  h.Run(1000);
  EXPECT_EQ(main().LBDandT->GetColor(), toolkit::Color::clYellow);
}

TEST_F(StatusDisplay, BadFlashPanel) {
  auto& f = main();
  f.FlashPanel->SetVisible(true);
  h.Run(1000);  // the first tick applies count 0
  EXPECT_FALSE(f.FlashPanel->Visible());
  const int hostTop = f.HostStatusGB->Top();
  // A count of 3 shows the panel and moves the host status group down 39; -1 keeps it shown and
  // only 0 hides it and moves the group back.
  monitor::SetBadFlashCount(3);
  h.Run(1000);
  EXPECT_TRUE(f.FlashPanel->Visible());
  EXPECT_EQ(f.HostStatusGB->Top(), hostTop + 39);
  monitor::SetBadFlashCount(-1);
  h.Run(1000);
  EXPECT_TRUE(f.FlashPanel->Visible());
  monitor::SetBadFlashCount(0);
  h.Run(1000);
  EXPECT_FALSE(f.FlashPanel->Visible());
  EXPECT_EQ(f.HostStatusGB->Top(), hostTop);
}

TEST_F(StatusDisplay, MooredTimeSourceMenu) {
  auto& f = main();
  f.MenuMooredTimeUpdate->UserClick();
  EXPECT_TRUE(f.MenuMooredTimeUpdate->Checked());
  EXPECT_TRUE(f.TimeSourceCB->Visible());
  EXPECT_TRUE(f.TimeSourceLB->Visible());
  f.MenuMooredTimeUpdate->UserClick();
  EXPECT_FALSE(f.MenuMooredTimeUpdate->Checked());
  EXPECT_FALSE(f.TimeSourceCB->Visible());
}

// The clock command as the logger receives it, on a real pty.
class ClockSync : public StatusDisplay {
 protected:
  // pty and com1 are constructed after the base constructor has run, so the port can be chosen
  // only in this body, once the COM 1 mapping exists.
  explicit ClockSync(const std::string& tz = "UTC") : StatusDisplay(tz) {
    pty.HoldSlave();
    main().LoggerPortCB->UserChoose(1);
    Reset();
  }
  // The CmdSetClock packets the host wrote since the last call.
  std::vector<int32_t> ClockCommands() {
    std::vector<int32_t> out;
    auto bytes = pty.ReadFor(12, 50);
    // Packets are 12 bytes with a checksum; byte 2 is the command and bytes 4 to 7 carry the
    // little-endian time. The loop reads only whole packets.
    for (size_t i = 0; i + 12 <= bytes.size(); i += 12) {
      EXPECT_TRUE(kvlink::PacketChecksumOk(&bytes[i], 12));
      if (bytes[i + 2] == kvlink::CmdSetClock) out.push_back(kvlink::GetI32LE(&bytes[i + 4]));
    }
    return out;
  }
  void LoggerAhead(int64_t seconds) {
    I32(st::kLoggerClock, static_cast<int32_t>(kvlink::HostClock.HostLocalSeconds + seconds));
  }

  testsupport::Pty pty;
  testsupport::ComMapping com1{1, pty.SlavePath()};
};

TEST_F(ClockSync, DriftAroundFiveSeconds) {
  struct Case {
    int64_t ahead;
    bool shown;
    const char* text;
    bool sends;
  } cases[] = {{4, false, "", false},
               {-4, false, "", false},
               {5, true, "Drift:  00:00:05 Fast ", false},
               {-5, true, "Drift:  00:00:05 Slow ", false},
               {6, true, "Drift:  00:00:06 Fast ", true},
               {-100000, true, "Drift:  27:46:40 Slow ", true}};
  for (const Case& c : cases) {
    LoggerAhead(c.ahead);
    Show();
    EXPECT_EQ(main().LBDrift->Visible(), c.shown) << c.ahead;
    if (c.shown) {
      EXPECT_EQ(Text(main().LBDrift), c.text);
    }
    auto sent = ClockCommands();
    ASSERT_EQ(sent.size(), c.sends ? 1u : 0u) << c.ahead;
    if (c.sends) {
      EXPECT_EQ(sent[0], static_cast<int32_t>(kvlink::HostClock.HostLocalSeconds));
    }
  }
}

TEST_F(ClockSync, SynchronizeNowSendsOnceWhateverTheDrift) {
  // Clicking unchecks automatic updating, which starts out checked.
  main().MenuAutoTimeUpdate->UserClick();
  EXPECT_FALSE(main().MenuAutoTimeUpdate->Checked());
  LoggerAhead(100);
  Show();
  EXPECT_TRUE(ClockCommands().empty()) << "automatic synchronisation is off";

  LoggerAhead(0);
  // The second click leaves the item checked; a click sets it rather than toggling it, and it
  // sends once even at zero drift.
  main().MenuUpdateTimeNow->UserClick();
  main().MenuUpdateTimeNow->UserClick();
  EXPECT_TRUE(main().MenuUpdateTimeNow->Checked()) << "a second click leaves it checked";
  Show();
  EXPECT_EQ(ClockCommands().size(), 1u);
  EXPECT_FALSE(main().MenuUpdateTimeNow->Checked());
  Show();
  EXPECT_TRUE(ClockCommands().empty());
}

TEST_F(ClockSync, SynchronizeNowIsConsumedWithThePortClosed) {
  // The request is cleared although no port is open to send it on.
  main().LoggerPortCB->UserChoose(0);
  main().MenuUpdateTimeNow->UserClick();
  Show();
  EXPECT_FALSE(main().MenuUpdateTimeNow->Checked());
  EXPECT_TRUE(ClockCommands().empty());
}

class ClockSyncInSummer : public ClockSync {
 protected:
  ClockSyncInSummer() : ClockSync("America/New_York") {}
};

TEST_F(ClockSyncInSummer, LoggerKeepsLocalWallClockTime) {
  // April 2007 in New York is daylight time: UTC-4.
  ASSERT_EQ(kvlink::HostClock.HostDstFlag, 1);
  // 14:03:09 UTC less four hours of daylight time gives the 10:03:09 shown below.
  EXPECT_EQ(kvlink::HostClock.HostLocalSeconds, kUtc - 4 * 3600);
  LoggerAhead(0);
  Show();
  EXPECT_EQ(Text(main().LBDandT), "04/05/07   10:03:09");
  EXPECT_FALSE(main().LBDrift->Visible());
  EXPECT_TRUE(ClockCommands().empty());
  // An hour behind the local wall clock is drift enough to send, and the command carries local
  // time, not UTC.
  LoggerAhead(-3600);  // a logger left on standard time
  Show();
  EXPECT_EQ(Text(main().LBDrift), "Drift:  01:00:00 Slow ");
  auto sent = ClockCommands();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], static_cast<int32_t>(kUtc - 4 * 3600));
}

}  // namespace
