#include <gtest/gtest.h>

#include "link/HostClock.h"
#include "link/LinkStatistics.h"
#include "link/PortSlots.h"
#include "support/AppHarness.h"
#include "support/Packets.h"
#include "support/Pty.h"
#include "support/WaitUntil.h"

namespace {

using testsupport::AppHarness;
using toolkit::Color;

class Watchdog : public ::testing::Test {
 protected:
  Watchdog() {
    pty.HoldSlave();
    stats().Show();
    main().HostPortStats->UserClick();
  }
  forms::TForm1& main() { return h.main(); }
  forms::TStatsForm& stats() { return static_cast<forms::TStatsForm&>(h.form("TStatsForm")); }
  std::string Line(int k) { return stats().SFLB[k]->Caption(); }
  // Writes the bytes and waits (in real time) until the port has drained them, so
  // that the next 5 ms tick reads them.
  void Deliver(const std::vector<uint8_t>& bytes) {
    auto& port = kvlink::PortSlots[kvlink::kLoggerSlot].port;
    const size_t before = port.Buffered();
    pty.Write(bytes);
    ASSERT_TRUE(testsupport::WaitUntil([&] {
      port.Drain();
      return port.Buffered() >= before + bytes.size();
    }));
  }
  // Bytes that never form a packet, every 100 ms.
  void FeedNoise() {
    h.between = [this] {
      if (h.clock.UtcMilliseconds() % 100 == 0) pty.Write(std::vector<uint8_t>(20, 0x55));
    };
  }

  testsupport::Pty pty;
  testsupport::ComMapping com1{1, pty.SlavePath()};
  AppHarness h;
};

TEST_F(Watchdog, CountdownsStartAtTheirLoadValues) {
  h.Run(1000);
  EXPECT_EQ(Line(8), "No Data Timer: 014");
  EXPECT_EQ(Line(9), "Bad Data Timer: 019");
  EXPECT_EQ(Line(1), "Bytes/Sec:  0");
  EXPECT_EQ(stats().SFLB[1]->GetColor(), Color::clYellow);
  EXPECT_EQ(stats().SFLB[3]->GetColor(), Color::clRed);
  EXPECT_EQ(Line(3), "Packets/Sec:  0");
  EXPECT_EQ(Line(7), "Loops: 200 ");
  EXPECT_EQ(Line(4), "Max Bytes/Packet: 0   0");
}

TEST_F(Watchdog, NoPortSelectedColoursNothing) {
  main().HideLoggerPortSetupGroup();
  h.Run(25000);
  EXPECT_EQ(main().LoggerPortCB->GetColor(), Color::clWindow);
  EXPECT_EQ(main().LoggerSetupCB->GetColor(), Color::clWindow);
  EXPECT_FALSE(main().LoggerPortGB->Visible());
  EXPECT_FALSE(main().PLoggerPort->Visible());
  EXPECT_EQ(main().COMStatus->Caption(), "No Port @ 9600 Baud");
}

TEST_F(Watchdog, ASilentPortIsFlaggedEveryThreeSeconds) {
  main().LoggerPortCB->UserChoose(1);
  main().HideLoggerPortSetupGroup();
  h.Run(2990);
  EXPECT_EQ(main().LoggerPortCB->GetColor(), Color::clWindow);
  EXPECT_EQ(Line(8), "No Data Timer: 000");
  h.Run(1000);
  // Line 8 is written before the watchdog step acts.
  EXPECT_EQ(Line(8), "No Data Timer: -01");
  EXPECT_EQ(main().LoggerPortCB->GetColor(), Color::clRed);
  EXPECT_EQ(main().PLoggerPort->GetColor(), Color::clRed);
  EXPECT_TRUE(main().LoggerPortGB->Visible());
  // A silent port never flags the format.
  h.Run(20000);
  EXPECT_EQ(main().LoggerSetupCB->GetColor(), Color::clWindow);
}

TEST_F(Watchdog, BytesWithoutPacketsFlagTheFormatAfterFourSeconds) {
  main().LoggerPortCB->UserChoose(1);
  FeedNoise();
  h.Run(3990);
  EXPECT_EQ(main().LoggerSetupCB->GetColor(), Color::clWindow);
  EXPECT_EQ(Line(9), "Bad Data Timer: 000");
  h.Run(1000);
  EXPECT_EQ(Line(9), "Bad Data Timer: -01");
  EXPECT_EQ(main().LoggerSetupCB->GetColor(), Color::clRed);
  EXPECT_EQ(main().PLoggerPort->GetColor(), Color::clRed);
  EXPECT_EQ(main().LoggerPortCB->GetColor(), Color::clWindow);

  // A handled packet brings all three back.
  h.between = nullptr;
  main().LoggerPortCB->SetColor(Color::clRed);
  pty.Write(testsupport::FixedPacket(3, 132));
  h.Run(100);
  EXPECT_EQ(main().LoggerSetupCB->GetColor(), Color::clWindow);
  EXPECT_EQ(main().LoggerPortCB->GetColor(), Color::clWindow);
  EXPECT_EQ(main().PLoggerPort->GetColor(), Color::clBtnFace);
}

TEST_F(Watchdog, ChoosingThePortAgainRestartsTheCountdowns) {
  main().LoggerPortCB->UserChoose(1);
  h.Run(2000);
  EXPECT_EQ(kvlink::Link.NoDataTimer, 0);
  main().LoggerPortCB->UserChoose(1);
  EXPECT_EQ(kvlink::Link.NoDataTimer, 2);
  EXPECT_EQ(kvlink::Link.BadDataTimer, 3);
  EXPECT_TRUE(kvlink::IsPortOpen(0));
}

TEST_F(Watchdog, SearchOnASilentPortOnlyShowsTheFirstFormat) {
  main().LoggerPortCB->UserChoose(1);
  main().LoggerSetupCB->UserChoose(8);
  main().AutoBaudRateDetection->UserClick();
  EXPECT_TRUE(main().AutoBaudRateDetection->Checked());
  EXPECT_EQ(main().LoggerSetupCB->Text(), "115200");
  EXPECT_EQ(kvlink::PortSlots[0].lineSettings.baud, 19200);
  h.Run(20000);
  EXPECT_EQ(main().LoggerSetupCB->Text(), "115200");
  EXPECT_EQ(kvlink::PortSlots[0].lineSettings.baud, 19200);
  main().AutoBaudRateDetection->UserClick();
  EXPECT_FALSE(main().AutoBaudRateDetection->Checked());
  EXPECT_EQ(kvlink::Link.AutoBaudActive, 0);
}

TEST_F(Watchdog, SearchStepsEverySixSecondsWhileBytesMakeNoPacket) {
  main().LoggerPortCB->UserChoose(1);
  main().LoggerSetupCB->UserChoose(11);
  FeedNoise();
  main().AutoBaudRateDetection->UserClick();
  h.Run(5990);
  EXPECT_EQ(kvlink::PortSlots[0].lineSettings.baud, 115200);
  h.Run(1000);
  EXPECT_EQ(main().LoggerSetupCB->Text(), "57600");
  EXPECT_EQ(kvlink::PortSlots[0].lineSettings.baud, 57600);
  EXPECT_EQ(pty.SlaveBaud(), 57600);
  h.Run(6000);
  EXPECT_EQ(main().LoggerSetupCB->Text(), "38400");
  // A packet ends the search and keeps the format that found it.
  h.between = nullptr;
  pty.Write(testsupport::FixedPacket(2, 12));
  h.Run(100);
  EXPECT_FALSE(main().AutoBaudRateDetection->Checked());
  EXPECT_EQ(kvlink::Link.AutoBaudActive, 0);
  EXPECT_EQ(main().LoggerSetupCB->Text(), "38400");
}

TEST_F(Watchdog, SearchWrapsFromSixHundredToTheTop) {
  main().LoggerPortCB->UserChoose(1);
  main().AutoBaudRateDetection->UserClick();
  main().LoggerSetupCB->SetItemIndex(1);
  FeedNoise();
  kvlink::Link.BadDataTimer = 0;
  h.Run(1000);
  EXPECT_EQ(main().LoggerSetupCB->Text(), "115200");
}

}  // namespace

namespace {

// A search step whose reopen fails opens the failure box from inside the second's
// timer; the timers go on while it is open, and no second step starts meanwhile.
TEST_F(Watchdog, TimersGoOnWhileASearchStepsFailureBoxIsOpen) {
  main().LoggerPortCB->UserChoose(1);
  FeedNoise();
  main().AutoBaudRateDetection->UserClick();
  h.Run(5500);  // the first step comes six seconds after the search starts
  testsupport::ComMapping gone(1, "/nonexistent/kvhost-com1");
  int64_t clockDuringBox = 0;
  bool nested = false;
  h.dialogs.whileOpen = [&](const testsupport::RecordedBox&) {
    if (nested) return;
    nested = true;
    const int64_t before = kvlink::HostClock.HostUtcSeconds;
    h.Run(10000);  // ten seconds of timer events while the box waits for the operator
    clockDuringBox = kvlink::HostClock.HostUtcSeconds - before;
    nested = false;
  };
  h.Run(1000);
  EXPECT_EQ(h.dialogs.CountCaption("Could Not Open COM1"), 1);
  EXPECT_FALSE(kvlink::IsPortOpen(0));
  EXPECT_EQ(clockDuringBox, 10) << "the 5 ms timer ticked during the box";
  EXPECT_EQ(Line(8).substr(0, 15), "No Data Timer: ") << "the per-second steps went on";
  EXPECT_EQ(main().LoggerSetupCB->Text(), "57600");
}

}  // namespace

namespace {

// The second's largest data length, and the largest of all finished seconds.
TEST_F(Watchdog, LineFourShowsTheSecondsLargestDataLength) {
  main().LoggerPortCB->UserChoose(1);
  h.Run(500);
  Deliver(testsupport::DataPacket(123));
  h.Run(500);
  EXPECT_EQ(Line(4), "Max Bytes/Packet: 123   123");
  h.Run(1000);
  EXPECT_EQ(Line(4), "Max Bytes/Packet: 0   123") << "a second without data packets";
  Deliver(testsupport::DataPacket(50));
  h.Run(1000);
  EXPECT_EQ(Line(4), "Max Bytes/Packet: 50   123");
}

// No byte in three whole seconds: the port is flagged at the third second's step.
TEST_F(Watchdog, APortThatFallsSilentIsFlaggedThreeSecondsAfterItsLastByte) {
  main().LoggerPortCB->UserChoose(1);
  main().HideLoggerPortSetupGroup();
  h.Run(500);
  Deliver(testsupport::FixedPacket(3, 132));
  h.Run(500);  // the second that brought the bytes: the countdown restarts at 2
  EXPECT_EQ(Line(8), "No Data Timer: 002");
  h.Run(2000);
  EXPECT_EQ(Line(8), "No Data Timer: 000");
  EXPECT_EQ(main().LoggerPortCB->GetColor(), Color::clWindow);
  EXPECT_FALSE(main().LoggerPortGB->Visible());
  h.Run(1000);
  EXPECT_EQ(main().LoggerPortCB->GetColor(), Color::clRed);
  EXPECT_EQ(main().PLoggerPort->GetColor(), Color::clRed);
  EXPECT_TRUE(main().LoggerPortGB->Visible());
  EXPECT_EQ(main().LoggerSetupCB->GetColor(), Color::clWindow) << "silence is no format fault";
}

// Bytes but no packet in four whole seconds: the format is flagged at the fourth.
TEST_F(Watchdog, NoiseAfterAPacketFlagsTheFormatFourSecondsAfterTheLastPacket) {
  main().LoggerPortCB->UserChoose(1);
  h.Run(500);
  Deliver(testsupport::FixedPacket(2, 12));
  h.between = [this] {
    if (h.clock.UtcMilliseconds() % 100 == 0) Deliver(std::vector<uint8_t>(20, 0x55));
  };
  h.Run(500);  // the second that brought the packet
  EXPECT_EQ(Line(9), "Bad Data Timer: 003");
  h.Run(3000);
  EXPECT_EQ(Line(9), "Bad Data Timer: 000");
  EXPECT_EQ(main().LoggerSetupCB->GetColor(), Color::clWindow);
  h.Run(1000);
  EXPECT_EQ(main().LoggerSetupCB->GetColor(), Color::clRed);
  EXPECT_EQ(main().PLoggerPort->GetColor(), Color::clRed);
  EXPECT_EQ(main().LoggerPortCB->GetColor(), Color::clWindow) << "the bytes kept coming";
  h.between = nullptr;
}

}  // namespace
