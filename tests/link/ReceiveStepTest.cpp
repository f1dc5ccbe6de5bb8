/*
 * Tests the logger receive path at three levels: RecognisePacket judging the head of a buffer,
 * ScanReceivedBytes working over a ReceiveState with no port, and ReceiveLoggerPackets reading a
 * pty mapped to COM1. RecognisePacket returns a packet type from 1 to 8, 0 for no packet here, -1
 * while bytes are still missing, and other negative values for data-length or checksum failures,
 * and it updates the expected data length passed to it. In these tests the scan returns 0 when it
 * has nothing to do, 1 when bytes are held or dropped without a packet, and 2 when it hands one
 * packet on.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "link/LinkStatistics.h"
#include "link/PortSlots.h"
#include "link/ReceiveStep.h"
#include "support/AppHarness.h"
#include "support/Packets.h"
#include "support/Pty.h"
#include "support/ScriptedDialogs.h"
#include "support/WaitUntil.h"

namespace {

using testsupport::Bytes;
using testsupport::Concat;
using testsupport::DataPacket;
using testsupport::FixedPacket;

class Recognition : public ::testing::Test {
 protected:
  // The bytes go into a zeroed buffer of the full receive size, so recognition can look past the
  // given length without leaving the buffer; `expected` is changed by the call, which the tests
  // read back afterwards.
  int Recognise(const Bytes& b) {
    Bytes buf(kvlink::kReceiveBufferSize, 0);
    std::memcpy(buf.data(), b.data(), b.size());
    return kvlink::RecognisePacket(buf.data(), static_cast<int32_t>(b.size()), expected);
  }
  // 36 is also the length an empty data record is handed on with, so the tests reset `expected` to
  // 36 to mean nothing pending.
  int32_t expected = kvlink::kDataPacketOverhead;
};

TEST_F(Recognition, TableOfHeads) {
  Bytes badStatus = FixedPacket(3, 132);
  // Flipping the last byte of the 132 breaks the trailing checksum, giving 0 rather than -1.
  badStatus[131] ^= 0xFF;
  Bytes partStatus = FixedPacket(3, 132);
  // Only 100 of the 132 bytes, so recognition must wait (-1) and not reject.
  partStatus.resize(100);
  Bytes badEmptyData = DataPacket(0);
  // The last of the 36 bytes of an empty data record is flipped.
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
    // Reset on every pass, because a recognised data record leaves its total length here, e.g.
    // 4132 after the 4096-byte record.
    expected = 36;
    EXPECT_EQ(Recognise(c.bytes), c.result) << c.what;
    // A recognised data record keeps its length until the step takes it out.
    EXPECT_EQ(expected, c.result == 8 ? int32_t(c.bytes.size()) : 36) << c.what;
  }
}

TEST_F(Recognition, DataLengthsAboveTheLimitAreRejected) {
  // The big-endian length field sits at bytes 6 and 7 of the head; each value above 4096 gives -2
  // and leaves `expected` at 36.
  for (uint16_t n : {4097, 5000, 0x8000, 0xFFFF}) {
    Bytes head = DataPacket(0);
    head[6] = static_cast<uint8_t>(n >> 8);
    head[7] = static_cast<uint8_t>(n & 0xFF);
    EXPECT_EQ(Recognise(head), -2) << n;
    EXPECT_EQ(expected, 36);
  }
}

TEST_F(Recognition, PendingDataPacketKeepsItsLengthUntilComplete) {
  Bytes p = DataPacket(100);
  // DataPacket(100) is 136 bytes: after 40 the head is read and 136 is kept as pending, 135 still
  // waits, and 136 completes it as type 8.
  EXPECT_EQ(Recognise(Bytes(p.begin(), p.begin() + 40)), -1);
  EXPECT_EQ(expected, 136);
  EXPECT_EQ(Recognise(Bytes(p.begin(), p.begin() + 135)), -1);
  EXPECT_EQ(Recognise(p), 8);
  expected = 36;
  Bytes bad = p;
  bad[50] ^= 1;
  // With nothing pending, a whole record with a corrupted byte fails at once with -3 and
  // `expected` stays at 36.
  EXPECT_EQ(Recognise(bad), -3);
  EXPECT_EQ(expected, 36);
  EXPECT_EQ(Recognise(Bytes(bad.begin(), bad.begin() + 40)), -1);
  // Once 40 bytes have set 136 as pending, the same corruption fails as -4, and the pending length
  // is dropped back to 36.
  EXPECT_EQ(Recognise(bad), -4);
  EXPECT_EQ(expected, 36);
}

// The scan over bytes already in the buffer, without a port.
class Scan : public ::testing::Test {
 protected:
  // Each test starts from a reset step and reset statistics; the data consumer only notes the
  // first byte, length and recording type it is given.
  void SetUp() override {
    kvlink::ResetReceiveStep();
    kvlink::ResetLinkStatistics();
    kvlink::SetPacketConsumer(kvlink::kDataPacket, [this](const uint8_t* p, int len, int rec) {
      handed.push_back({p[0], len, rec});
    });
  }
  void TearDown() override { kvlink::ResetReceiveStep(); }
  // One tick: the bytes land after the fill, as a read would place them, then the scan.
  int Feed(const Bytes& b) {
    // Bytes beyond the free room are dropped, not kept for a later tick, and the scan is told the
    // new count and recording type 0.
    const size_t n = std::min(b.size(), rx.FreeRoom());
    if (n > 0) std::memcpy(rx.FreeSpace(), b.data(), n);
    return kvlink::ScanReceivedBytes(rx, n, 0);
  }
  int Step() { return Feed({}); }
  const kvlink::LinkStatisticsRecord& stats() { return kvlink::Link.LinkStatistics; }

  struct Handed {
    uint8_t first;
    int length, recordingType;
  };
  kvlink::ReceiveState rx;
  std::vector<Handed> handed;
};

// 192 bytes arrive as 60, 60, 60 and 12: the first three ticks return 1 and hold the bytes, and
// the fourth completes the setup, counts one packet and 192 input bytes, and empties the buffer.
TEST_F(Scan, SetupArrivingInPiecesIsHandledOnItsLastTick) {
  Bytes setup = FixedPacket(1, 192);
  for (size_t at = 0; at < 180; at += 60) {
    EXPECT_EQ(Feed(Bytes(setup.begin() + at, setup.begin() + at + 60)), 1);
    EXPECT_EQ(rx.SetupReceived, 0);
  }
  EXPECT_EQ(Feed(Bytes(setup.begin() + 180, setup.end())), 2);
  EXPECT_EQ(rx.SetupReceived, 1);
  EXPECT_EQ(stats().PacketCount, 1u);
  EXPECT_EQ(stats().TotalInputBytes, 192u);
  EXPECT_EQ(rx.ReceiveFill, 0);
}

TEST_F(Scan, OnePacketPerTick) {
  Bytes status = FixedPacket(3, 132);
  status[10] = 0x5A;
  // Sealed after the change so the packet still passes its checksum, as the result 2 shows.
  testsupport::Seal(status);
  // Two packets in one tick: only the first is handled and its 132 bytes copied into LoggerStatus,
  // while the second waits as 132 buffered bytes.
  EXPECT_EQ(Feed(Concat({status, status})), 2);
  EXPECT_EQ(rx.ReceiveFill, 132);
  EXPECT_EQ(rx.LoggerStatus[10], 0x5A);
  // The waiting packet is handled on an empty tick, and a third tick finds nothing (0).
  EXPECT_EQ(Step(), 2);
  EXPECT_EQ(rx.ReceiveFill, 0);
  EXPECT_EQ(stats().PacketCount, 2u);
  EXPECT_EQ(Step(), 0);
}

TEST_F(Scan, NoiseBeforeAPacketIsDroppedInTheSameTick) {
  // Seven noise bytes are dropped and the status packet behind them handled in the same tick,
  // leaving nothing buffered.
  EXPECT_EQ(Feed(Concat({Bytes{9, 9, 0x55, 0xAA, 0x10, 0x20, 0x30}, FixedPacket(3, 132)})), 2);
  EXPECT_EQ(rx.StatusReceived, 1);
  EXPECT_EQ(rx.ReceiveFill, 0);
}

TEST_F(Scan, DataPackets) {
  Bytes bad = DataPacket(20);
  bad[40] ^= 0x01;
  Bytes good = DataPacket(50, 0x42);
  // The bad one loses its first byte and the scan ends; the next tick resynchronises.
  EXPECT_EQ(Feed(Concat({bad, good})), 1);
  // bad is 56 bytes and good 86, so 56 + 86 - 1 = 141 stay after the first byte of bad is dropped.
  EXPECT_EQ(rx.ReceiveFill, static_cast<int32_t>(bad.size() + good.size() - 1));
  EXPECT_EQ(Step(), 2);
  ASSERT_EQ(handed.size(), 1u);
  // 86 is 50 data bytes plus the 36-byte overhead; the rest of bad was skipped in the same tick.
  EXPECT_EQ(handed[0].length, 86);
  EXPECT_EQ(stats().MaxDataLengthThisSecond, 50u);

  EXPECT_EQ(Feed(DataPacket(0)), 2);
  ASSERT_EQ(handed.size(), 2u);
  EXPECT_EQ(handed[1].length, 36);

  EXPECT_EQ(Feed(DataPacket(4096)), 2);
  ASSERT_EQ(handed.size(), 3u);
  EXPECT_EQ(handed[2].length, 4132);
  EXPECT_EQ(stats().MaxDataLengthThisSecond, 4096u);
}

TEST_F(Scan, ADataHeadAboveTheLimitLosesOneByteAndItsLengthIsKept) {
  for (uint16_t n : {4097, 5000, 0x8000, 0xFFFF}) {
    Bytes head = DataPacket(0);
    head[6] = static_cast<uint8_t>(n >> 8);
    head[7] = static_cast<uint8_t>(n & 0xFF);
    // The receive state is cleared per length, so each case starts from an empty buffer.
    rx = {};
    EXPECT_EQ(Feed(head), 1) << n;
    // Of the 36-byte head only its first byte is dropped, leaving 35; the refused length is kept
    // in RejectedDataLength.
    EXPECT_EQ(rx.ReceiveFill, 35) << n;
    EXPECT_EQ(rx.ExpectedDataLength, 36);
    EXPECT_EQ(stats().RejectedDataLength, n);
  }
}

TEST_F(Scan, AFalseSetupHeadWaitsForItsLength) {
  Bytes noise(100, 0x33);
  noise[10] = noise[11] = 0x01;
  // The 10 bytes before the 01 01 pair are dropped, leaving 90.
  EXPECT_EQ(Feed(noise), 1);
  // Stuck behind the 01 01 pair until 192 bytes are buffered.
  EXPECT_EQ(rx.ReceiveFill, 90);
  // With 200 bytes buffered the false head can be judged and dropped, and the scan reaches the
  // status packet in the same tick.
  EXPECT_EQ(Feed(Concat({Bytes(110, 0x33), FixedPacket(3, 132)})), 2);
  EXPECT_EQ(rx.StatusReceived, 1);
}

// The receive step over a real pty on COM1.
class ReceiveStep : public ::testing::Test {
 protected:
  void SetUp() override {
    kvlink::ResetReceiveStep();
    kvlink::ResetLinkStatistics();
    kvlink::ResetPortTables();
    // The slave side is held before the port is opened on COM1, which the com1 member maps to the
    // pty's slave path.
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
  // The port is drained from the pty until at least n bytes are buffered, so the next read sees
  // everything written.
  void WaitArrived(size_t n) {
    auto& port = kvlink::PortSlots[0].port;
    ASSERT_TRUE(testsupport::WaitUntil([&] {
      port.Drain();
      return port.Buffered() >= n;
    }));
  }
  int Step() { return kvlink::ReceiveLoggerPackets(0); }

  struct Handed {
    uint8_t first;
    int length, recordingType;
  };
  testsupport::ScriptedDialogs dialogs;
  testsupport::Pty pty;
  // Declared after pty, so the pty exists when its slave path is taken here.
  testsupport::ComMapping com1{1, pty.SlavePath()};
  std::vector<Handed> handed;
};

TEST_F(ReceiveStep, AReadTakesAtMostTheFreeRoomAndTheRestWaits) {
  // 5132 bytes: the first read takes only 4132, the free room of an empty buffer, and leaves 11
  // held; the second read takes the other 1000 and handles the status packet at their end.
  Send(Concat({Bytes(5000, 0x55), FixedPacket(3, 132)}));
  EXPECT_EQ(Step(), 1);
  EXPECT_EQ(kvlink::Link.LinkStatistics.TotalInputBytes, 4132u);
  EXPECT_EQ(kvlink::Receive.ReceiveFill, 11);
  EXPECT_EQ(Step(), 2);
  EXPECT_EQ(kvlink::Link.LinkStatistics.TotalInputBytes, 5132u);
  EXPECT_EQ(kvlink::Receive.StatusReceived, 1);
}

TEST_F(ReceiveStep, ConsumerWaitingInABoxIsNotEnteredTwice) {
  int nested = -1;
  // The consumer of the first reply calls the step again while it runs; that inner call returns 0,
  // and the second reply stays buffered as 12 bytes.
  kvlink::SetPacketConsumer(kvlink::kReplyPacket, [&](const uint8_t*, int, int) {
    // A timer tick delivered while the consumer waits: it returns at once.
    nested = Step();
  });
  Send(Concat({FixedPacket(2, 12), FixedPacket(2, 12)}));
  EXPECT_EQ(Step(), 2);
  EXPECT_EQ(nested, 0);
  EXPECT_EQ(kvlink::Receive.ReceiveFill, 12);
}

TEST_F(ReceiveStep, RunningMarkIsReleasedWhenAConsumerThrows) {
  // The exception passes out of Step, yet the next step still handles a status packet, so the
  // running mark does not stay set.
  kvlink::SetPacketConsumer(kvlink::kReplyPacket,
                            [](const uint8_t*, int, int) { throw std::runtime_error("x"); });
  Send(FixedPacket(2, 12));
  EXPECT_THROW(Step(), std::runtime_error);
  Send(FixedPacket(3, 132));
  EXPECT_EQ(Step(), 2);
}

TEST_F(ReceiveStep, ClosedPortReadsNothing) {
  kvlink::CloseCommPort(kvlink::kLoggerSlot);
  // Written without waiting, since nothing reads a closed port; no input bytes are counted.
  pty.Write(FixedPacket(3, 132));
  EXPECT_EQ(Step(), 0);
  EXPECT_EQ(kvlink::Link.LinkStatistics.TotalInputBytes, 0u);
}

TEST_F(ReceiveStep, ResetDropsWhatIsQueued) {
  Send(Bytes(300, 0x77));
  // Both the 300 buffered bytes and anything queued for the next read are gone, as the step after
  // returns 0.
  kvlink::ResetLoggerReceiveBuffer();
  EXPECT_EQ(kvlink::Receive.ReceiveFill, 0);
  EXPECT_EQ(Step(), 0);
}

TEST_F(ReceiveStep, ReplayTakesThePlaceOfThePort) {
  Bytes packet = DataPacket(10);
  int calls = 0;
  // The replay source fills the buffer itself: the first call gives a whole record, the second
  // nothing, the third a corrupted record.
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
  // The corrupted record is not handed on and the step returns 1, and the status packet written to
  // the pty is never read under replay.
  EXPECT_EQ(kvlink::ReceiveLoggerPackets(kvlink::kRecordingReplayLoop), 1);
  EXPECT_EQ(kvlink::Receive.StatusReceived, 0);  // the port was never read
}

}  // namespace
