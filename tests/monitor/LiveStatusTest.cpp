// The status-driven rows and the raw display against the simulated logger on a real
// pty, through the windows, on the harness's clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/PortSlots.h"
#include "monitor/RawDisplay.h"
#include "sim/SimLogger.h"
#include "support/AppHarness.h"

namespace {

using testsupport::AppHarness;

class LiveStatus : public ::testing::Test {
 protected:
  // The members are initialised in declaration order: the simulator needs the harness clock, and
  // the COM1 mapping needs the simulator's slave path.
  LiveStatus() : h("UTC"), sim(h.clock), com1(1, sim.SlavePath()) {
    // The simulator is serviced between harness steps, so it answers while the test runs the
    // clock.
    h.between = [this] { sim.Service(); };
    // Choosing COM1 and setup item 6 opens the logger slot before any test body runs.
    f().LoggerPortCB->UserChoose(1);
    f().LoggerSetupCB->UserChoose(6);
    EXPECT_TRUE(kvlink::IsPortOpen(kvlink::kLoggerSlot));
  }
  forms::TForm1& f() { return h.main(); }
  bool RunUntil(const std::function<bool()>& done) { return h.RunUntil(done, 4000); }
  // The simulator's received bytes as a string, so that whole wire texts can be compared.
  std::string Received() {
    const auto bytes = sim.Received();
    return std::string(bytes.begin(), bytes.end());
  }

  AppHarness h;
  sim::SimLogger sim;
  testsupport::ComMapping com1;
};

// A rate of -24 is shown as 24 under "Bytes/Record:", a file size of 5000 as "4 K" (5000 / 1024
// truncated), and 2500 on analog input 1 as "2.500". Serial mask bit 9 (0x0200) shows the
// remote-host panel; it also renames row 1 to qm2 when the meter type is 0, without showing any
// port row.
TEST_F(LiveStatus, RowsNamesAndRemoteHostPanelFollowTheStatus) {
  sim.Update([](sim::LoggerModel& m) {
    m.status.meterType = 1;
    m.status.serialMask = 0x0003;
    m.status.analogMask = 0x0001;
    m.status.pumpMask = 0;
    m.status.portRates[1] = -24;
    m.status.portRates[2] = 960;
    m.status.fileSizes[1] = 5000;
    m.status.fileSizes[9] = 2048;
    m.status.analogInputs[1] = 2500;
  });
  // Waits for a status to make the round trip through the pty and the form.
  ASSERT_TRUE(RunUntil([&] { return f().MStatusLabel[1]->Caption() == "24"; }));
  EXPECT_TRUE(f().MLabel[1]->Visible());
  EXPECT_TRUE(f().MLabel[2]->Visible());
  EXPECT_FALSE(f().MLabel[3]->Visible());
  EXPECT_EQ(f().MLabel[1]->Caption(), "Port 1:");
  EXPECT_EQ(f().MBPSLabel[1]->Caption(), "Bytes/Record:");
  EXPECT_EQ(f().MBPSLabel[2]->Caption(), "Bytes/Second:");
  EXPECT_EQ(f().MStatusLabel[2]->Caption(), "960");
  EXPECT_EQ(f().MFileSizeLabel[1]->Caption(), "4 K");
  EXPECT_EQ(f().AnalogValue[1]->Caption(), "2.500");
  EXPECT_EQ(f().AnalogFileSizeLabel->Caption(), "2 k");
  EXPECT_TRUE(f().LBA[1]->Visible());
  EXPECT_FALSE(f().LBA[2]->Visible());
  EXPECT_FALSE(f().LBPump->Visible());
  EXPECT_FALSE(f().RemoteHostPanel->Visible());

  sim.Update([](sim::LoggerModel& m) {
    m.status.meterType = 0;
    m.status.serialMask = 0x0200;
  });
  ASSERT_TRUE(RunUntil([&] { return f().RemoteHostPanel->Visible(); }));
  EXPECT_EQ(f().MLabel[1]->Caption(), "qm2:");
  EXPECT_EQ(f().MLabel[2]->Caption(), "Port 1:");
  for (int k = 1; k <= 8; ++k) EXPECT_FALSE(f().MLabel[k]->Visible()) << k;
  EXPECT_TRUE(f().LBSerial->Visible());

  sim.Update([](sim::LoggerModel& m) { m.status.serialMask = 0; });
  ASSERT_TRUE(RunUntil([&] { return !f().RemoteHostPanel->Visible(); }));
  EXPECT_FALSE(f().LBSerial->Visible());
}

TEST_F(LiveStatus, RawLoggerDataShowsTheBytesAsRead) {
  sim.SetStatusIntervalMs(0);
  h.Run(1500);  // what was under way has arrived
  f().RawSourceCB->UserChoose(1);
  f().BTDisplayRaw->UserClick();
  // The single byte 0xB0 is expected to appear in the memo in its two-byte UTF-8 form; CR LF and a
  // bare LF both end a line.
  const std::string text =
      "\r\nHX-3 ready \xb0"
      "C\r\nsecond line\n";
  sim.SendPacket(std::vector<uint8_t>(text.begin(), text.end()));
  ASSERT_TRUE(RunUntil([&] {
    const auto& lines = f().Memo1->Lines();
    return !lines.empty() && lines.back() == "second line";
  }));
  const auto& lines = f().Memo1->Lines();
  // Needed before lines.size() - 2 is indexed.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2],
            "HX-3 ready \xc2\xb0"
            "C");

  // Stopped, the bytes still arrive but the memo stays as it is.
  f().BTDisplayRaw->UserClick();
  const size_t shown = lines.size();
  sim.SendPacket({'m', 'o', 'r', 'e', '\r', '\n'});
  h.Run(500);
  EXPECT_EQ(f().Memo1->Lines().size(), shown);
}

// A line ended with Return gets CR LF appended, while the Send button sends the text as typed;
// Button3 and Button2 send fixed texts.
TEST_F(LiveStatus, TypedLinesAndPolledTextsReachTheLogger) {
  h.Run(1500);
  sim.ClearReceived();
  struct Case {
    std::function<void(forms::TForm1&)> act;
    std::string wire;
  };
  const std::vector<Case> cases = {
      {[](forms::TForm1& f) {
         f.EditSendText->UserType("set rate 4");
         f.EditSendText->UserKeyDown(toolkit::Key::Return);
       },
       "set rate 4\r\n"},
      {[](forms::TForm1& f) {
         f.EditSendText->UserType("no line end");
         f.BTSendText->UserClick();
       },
       "no line end"},
      {[](forms::TForm1& f) { f.Button3->UserClick(); }, "      WAKE"},
      {[](forms::TForm1& f) { f.Button2->UserClick(); }, "SLEEP"},
  };
  for (const Case& c : cases) {
    sim.ClearReceived();
    c.act(f());
    // The wait covers the expected length, and the extra 50 of run time lets any surplus bytes
    // arrive before the exact comparison.
    EXPECT_TRUE(RunUntil([&] { return Received().size() >= c.wire.size(); }));
    h.Run(50);
    EXPECT_EQ(Received(), c.wire);
  }
}

}  // namespace
