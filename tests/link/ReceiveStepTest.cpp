#include <gtest/gtest.h>

#include <cstring>

#include "link/LinkStatistics.h"
#include "link/PortSlots.h"
#include "link/ReceiveStep.h"
#include "support/AppHarness.h"
#include "support/Packets.h"
#include "support/Pty.h"
#include "support/ScriptedDialogs.h"

namespace {

using testsupport::Bytes;
using testsupport::Concat;
using testsupport::DataPacket;
using testsupport::FixedPacket;

int Recognise(const Bytes& b) {
  Bytes buf(kvlink::kReceiveBufferSize, 0);
  std::memcpy(buf.data(), b.data(), b.size());
  return kvlink::RecognisePacket(buf.data(), static_cast<int32_t>(b.size()));
}

class Recognition : public ::testing::Test {
 protected:
  void SetUp() override { kvlink::ResetReceiveStep(); }
};

TEST_F(Recognition, TableOfHeads) {
  Bytes badStatus = FixedPacket(3, 132);
  badStatus[131] ^= 0xFF;
  Bytes partStatus = FixedPacket(3, 132);
  partStatus.resize(100);
  Bytes badEmptyData = DataPacket(0);
  badEmptyData[35] ^= 1;
  struct Case {
    const char* what;
    Bytes bytes;
    int result;
  } cases[] = {
      {"status", FixedPacket(3, 132), 3},
      {"setup", FixedPacket(1, 192), 1},
      {"reply", FixedPacket(2, 12), 2},
      {"upload block", FixedPacket(4, 1036), 4},
      {"directory entry", FixedPacket(5, 64), 5},
      {"calibration", FixedPacket(6, 44), 6},
      {"hardware", FixedPacket(7, 58), 7},
      {"empty data record", DataPacket(0), 8},
      {"largest data record", DataPacket(4096), 8},
      {"status not complete", partStatus, -1},
      {"bad status checksum", badStatus, 0},
      {"empty data record, bad checksum", badEmptyData, 0},
      {"noise", Bytes{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0, 1, 2}, 0},
      {"single type byte", Bytes{0x03, 0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    kvlink::ResetReceiveStep();
    EXPECT_EQ(Recognise(c.bytes), c.result) << c.what;
    // A recognised data record keeps its length until the step takes it out.
    EXPECT_EQ(kvlink::ExpectedDataLength, c.result == 8 ? int32_t(c.bytes.size()) : 36) << c.what;
  }
}

TEST_F(Recognition, DataLengthsAboveTheLimitAreRejected) {
  for (uint16_t n : {4097, 5000, 0x8000, 0xFFFF}) {
    Bytes head = DataPacket(0);
    head[6] = static_cast<uint8_t>(n >> 8);
    head[7] = static_cast<uint8_t>(n & 0xFF);
    EXPECT_EQ(Recognise(head), -2) << n;
    EXPECT_EQ(kvlink::ExpectedDataLength, 36);
    EXPECT_EQ(kvlink::LinkStatistics.RejectedDataLength, n);
  }
}

TEST_F(Recognition, PendingDataPacketKeepsItsLengthUntilComplete) {
  Bytes p = DataPacket(100);
  EXPECT_EQ(Recognise(Bytes(p.begin(), p.begin() + 40)), -1);
  EXPECT_EQ(kvlink::ExpectedDataLength, 136);
  EXPECT_EQ(Recognise(Bytes(p.begin(), p.begin() + 135)), -1);
  EXPECT_EQ(Recognise(p), 8);
  kvlink::ResetReceiveStep();
  Bytes bad = p;
  bad[50] ^= 1;
  EXPECT_EQ(Recognise(bad), -3);
  EXPECT_EQ(kvlink::ExpectedDataLength, 36);
  EXPECT_EQ(Recognise(Bytes(bad.begin(), bad.begin() + 40)), -1);
  EXPECT_EQ(Recognise(bad), -4);
  EXPECT_EQ(kvlink::ExpectedDataLength, 36);
}

// The receive step over a real pty on COM1.
class ReceiveStep : public ::testing::Test {
 protected:
  void SetUp() override {
    kvlink::ResetReceiveStep();
    kvlink::ResetLinkStatistics();
    kvlink::ResetPortTables();
    pty.HoldSlave();
    kvlink::OpenPortWithSetup(kvlink::kLoggerSlot, 1, 6);
    ASSERT_TRUE(kvlink::IsPortOpen(kvlink::kLoggerSlot));
    kvlink::SetPacketConsumer(kvlink::kDataPacket, [this](const uint8_t* p, int len, int rec) {
      handed.push_back({p[0], len, rec});
    });
  }
  void TearDown() override {
    kvlink::CloseCommPort(kvlink::kLoggerSlot);
    kvlink::ResetReceiveStep();
  }
  // Bytes written to the pty reach the port before the next read.
  void Send(const Bytes& b) {
    pty.Write(b);
    WaitArrived(b.size());
  }
  void WaitArrived(size_t n) {
    auto& port = kvlink::PortSlots[0].port;
    for (int i = 0; i < 200 && port.Buffered() < n; ++i) {
      port.Drain();
      if (port.Buffered() < n) usleep(1000);
    }
  }
  int Step() { return kvlink::ReceiveLoggerPackets(0); }

  struct Handed {
    uint8_t first;
    int length, recordingType;
  };
  testsupport::ScriptedDialogs dialogs;
  testsupport::Pty pty;
  testsupport::ComMapping com1{1, pty.SlavePath()};
  std::vector<Handed> handed;
};

TEST_F(ReceiveStep, SetupArrivingInPiecesIsHandledOnItsLastTick) {
  Bytes setup = FixedPacket(1, 192);
  for (size_t at = 0; at < 180; at += 60) {
    Send(Bytes(setup.begin() + at, setup.begin() + at + 60));
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(kvlink::SetupReceived, 0);
  }
  Send(Bytes(setup.begin() + 180, setup.end()));
  EXPECT_EQ(Step(), 2);
  EXPECT_EQ(kvlink::SetupReceived, 1);
  EXPECT_EQ(kvlink::LinkStatistics.PacketCount, 1u);
  EXPECT_EQ(kvlink::LinkStatistics.TotalInputBytes, 192u);
  EXPECT_EQ(kvlink::ReceiveFill, 0);
}

TEST_F(ReceiveStep, OnePacketPerTick) {
  Bytes status = FixedPacket(3, 132);
  status[10] = 0x5A;
  testsupport::Seal(status);
  Send(Concat({status, status}));
  EXPECT_EQ(Step(), 2);
  EXPECT_EQ(kvlink::ReceiveFill, 132);
  EXPECT_EQ(kvlink::LoggerStatus[10], 0x5A);
  EXPECT_EQ(Step(), 2);
  EXPECT_EQ(kvlink::ReceiveFill, 0);
  EXPECT_EQ(kvlink::LinkStatistics.PacketCount, 2u);
  EXPECT_EQ(Step(), 0);
}

TEST_F(ReceiveStep, NoiseBeforeAPacketIsDroppedInTheSameTick) {
  Send(Concat({Bytes{9, 9, 0x55, 0xAA, 0x10, 0x20, 0x30}, FixedPacket(3, 132)}));
  EXPECT_EQ(Step(), 2);
  EXPECT_EQ(kvlink::StatusReceived, 1);
  EXPECT_EQ(kvlink::ReceiveFill, 0);
}

TEST_F(ReceiveStep, DataPackets) {
  Bytes bad = DataPacket(20);
  bad[40] ^= 0x01;
  Bytes good = DataPacket(50, 0x42);
  Send(Concat({bad, good}));
  // The bad one loses its first byte and the scan ends; the next tick resynchronises.
  EXPECT_EQ(Step(), 1);
  EXPECT_EQ(kvlink::ReceiveFill, static_cast<int32_t>(bad.size() + good.size() - 1));
  EXPECT_EQ(Step(), 2);
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0].length, 86);
  EXPECT_EQ(kvlink::LinkStatistics.MaxDataLengthThisSecond, 50u);

  Send(DataPacket(0));
  EXPECT_EQ(Step(), 2);
  ASSERT_EQ(handed.size(), 2u);
  EXPECT_EQ(handed[1].length, 36);

  Send(DataPacket(4096));
  EXPECT_EQ(Step(), 2);
  ASSERT_EQ(handed.size(), 3u);
  EXPECT_EQ(handed[2].length, 4132);
  EXPECT_EQ(kvlink::LinkStatistics.MaxDataLengthThisSecond, 4096u);
}

TEST_F(ReceiveStep, AFalseSetupHeadWaitsForItsLength) {
  Bytes noise(100, 0x33);
  noise[10] = noise[11] = 0x01;
  Send(noise);
  EXPECT_EQ(Step(), 1);
  // Stuck behind the 01 01 pair until 192 bytes are buffered.
  EXPECT_EQ(kvlink::ReceiveFill, 90);
  Send(Concat({Bytes(110, 0x33), FixedPacket(3, 132)}));
  EXPECT_EQ(Step(), 2);
  EXPECT_EQ(kvlink::StatusReceived, 1);
}

TEST_F(ReceiveStep, ConsumerWaitingInABoxIsNotEnteredTwice) {
  int nested = -1;
  kvlink::SetPacketConsumer(kvlink::kReplyPacket, [&](const uint8_t*, int, int) {
    // A timer tick delivered while the consumer waits: it returns at once.
    nested = Step();
  });
  Send(Concat({FixedPacket(2, 12), FixedPacket(2, 12)}));
  EXPECT_EQ(Step(), 2);
  EXPECT_EQ(nested, 0);
  EXPECT_EQ(kvlink::ReceiveFill, 12);
}

TEST_F(ReceiveStep, RunningMarkIsReleasedWhenAConsumerThrows) {
  kvlink::SetPacketConsumer(kvlink::kReplyPacket,
                            [](const uint8_t*, int, int) { throw std::runtime_error("x"); });
  Send(FixedPacket(2, 12));
  EXPECT_THROW(Step(), std::runtime_error);
  Send(FixedPacket(3, 132));
  EXPECT_EQ(Step(), 2);
}

TEST_F(ReceiveStep, ClosedPortReadsNothing) {
  kvlink::CloseCommPort(kvlink::kLoggerSlot);
  pty.Write(FixedPacket(3, 132));
  EXPECT_EQ(Step(), 0);
  EXPECT_EQ(kvlink::LinkStatistics.TotalInputBytes, 0u);
}

TEST_F(ReceiveStep, ResetDropsWhatIsQueued) {
  Send(Bytes(300, 0x77));
  kvlink::ResetLoggerReceiveBuffer();
  EXPECT_EQ(kvlink::ReceiveFill, 0);
  EXPECT_EQ(Step(), 0);
}

TEST_F(ReceiveStep, ReplayTakesThePlaceOfThePort) {
  Bytes packet = DataPacket(10);
  int calls = 0;
  kvlink::SetReplaySource([&](uint8_t* buf, int) {
    ++calls;
    if (calls == 2) return 0;
    Bytes p = packet;
    if (calls == 3) p[20] ^= 1;  // fails recognition
    std::memcpy(buf, p.data(), p.size());
    return static_cast<int>(p.size());
  });
  pty.Write(FixedPacket(3, 132));
  EXPECT_EQ(kvlink::ReceiveLoggerPackets(kvlink::kRecordingReplay), 2);
  EXPECT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0].recordingType, kvlink::kRecordingReplay);
  EXPECT_EQ(kvlink::ReceiveLoggerPackets(kvlink::kRecordingReplay), 2);  // nothing delivered
  EXPECT_EQ(kvlink::ReceiveLoggerPackets(kvlink::kRecordingReplayLoop), 1);
  EXPECT_EQ(kvlink::StatusReceived, 0);  // the port was never read
}

}  // namespace
