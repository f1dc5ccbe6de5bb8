// The simulated logger over a real pty, driven step by step with a manual clock, as the
// end-to-end tests drive it; the test plays the host on the slave side.

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/Clock.h"
#include "sim/HostEnd.h"
#include "sim/SimEncoder.h"
#include "sim/SimLogger.h"
#include "sim/SimLoggerFixture.h"
#include "support/WaitUntil.h"

namespace {

using Bytes = std::vector<uint8_t>;
using sim::ReceivedCommand;
using simtest::FindPackets;
using simtest::FoundPacket;
using simtest::HostEnd;
using simtest::kLocalStart;
using simtest::kStartMs;
using simtest::Le16;
using simtest::Le32;
using simtest::Options;
using simtest::SimLoggerTest;

TEST_F(SimLoggerTest, SendsAStatusRecordEveryInterval) {
  struct Case {
    int intervalMs;
    int runMs;
    int want;
  };
  // The first record is due at once; one due at the very end of the run has not left yet.
  for (const Case c : {Case{1000, 5000, 5}, Case{250, 2000, 8}, Case{0, 3000, 0}}) {
    SCOPED_TRACE(c.intervalMs);
    clock_.Set(kStartMs);
    Start(Options(9600, c.intervalMs));
    const Bytes got = Run(c.runMs);
    const auto statuses = Statuses(got);
    ASSERT_EQ(statuses.size(), size_t(c.want));
    EXPECT_EQ(got.size(), 132u * c.want) << "nothing but whole status records";
    for (int k = 0; k < c.want; ++k) {
      const Bytes& s = statuses[k];
      EXPECT_EQ(Le32(s, 8), kLocalStart + (250 + k * c.intervalMs) / 1000) << k;
      EXPECT_EQ(Le16(s, 4), 9);                         // Standby
      EXPECT_EQ(Le16(s, 6), -1);                        // no run
      EXPECT_EQ(Le16(s, 18), 2);                        // HX-3
      EXPECT_EQ(Le16(s, 20), 1);                        // logger ID
      EXPECT_EQ(Le16(s, 54), 4);                        // run/stop switch disabled
      EXPECT_EQ(uint32_t(Le32(s, 124)) >> 20, 0x709u);  // firmware 7.09
      EXPECT_NEAR(Le16(s, 48), 12000, 500);
    }
  }
}

TEST_F(SimLoggerTest, StreamsDataPacketsAtASteadyRate) {
  sim::SimOptions o = Options(9600, 1000);
  o.dataIntervalMs = 250;
  o.dataBytes = 40;
  Start(o);
  const Bytes got = Run(2000);
  EXPECT_EQ(Statuses(got).size(), 2u);
  const auto data = FindPackets(got, 8, 76);
  // Due at 0, 250, ... 1750 ms; the one due at the very end has not left yet.
  ASSERT_EQ(data.size(), 8u);
  EXPECT_EQ(got.size(), 2 * 132u + 8 * 76u) << "nothing but whole packets";
  auto be16 = [](const Bytes& b, size_t o) { return b.at(o) << 8 | b.at(o + 1); };
  for (size_t k = 0; k < data.size(); ++k) {
    SCOPED_TRACE(k);
    const Bytes& p = data[k].bytes;
    EXPECT_EQ(p[4], 1);  // sender unit: the logger ID
    EXPECT_EQ(p[5], k);  // sequence
    EXPECT_EQ(be16(p, 6), 40);
    EXPECT_EQ(be16(p, 8) << 16 | be16(p, 10), kLocalStart + (250 + 250 * int(k)) / 1000);
    EXPECT_EQ(be16(p, 12), 40);  // channel 1 holds every byte
    for (size_t c = 1; c < 9; ++c) EXPECT_EQ(be16(p, 12 + 2 * c), 0) << c;
    const std::string text(p.begin() + 30, p.begin() + 70);
    EXPECT_EQ(text.substr(0, 8), "$SIM,00" + std::to_string(k));
    EXPECT_EQ(text.substr(38), "\r\n");
    EXPECT_EQ(std::string(p.begin() + 70, p.begin() + 74), "####");
  }
}

TEST_F(SimLoggerTest, SetClockMovesTheLoggerClock) {
  Start();
  Run(200);
  const int32_t hostTime = 1600000000;
  HostSends(sim::EncodeCommand(0xAE, hostTime, 0));
  EXPECT_EQ(sim_->Commands(), (std::vector<ReceivedCommand>{{0xAE, hostTime, 0}}));
  EXPECT_EQ(sim_->LoggerClock(), hostTime);
  EXPECT_EQ(sim_->Model().driftSeconds, int64_t{hostTime} - kLocalStart);

  // The next record is due one second after the first and carries the new clock.
  const auto statuses = Statuses(Run(1000));
  ASSERT_EQ(statuses.size(), 1u);
  EXPECT_EQ(Le32(statuses[0], 8), hostTime + 1);
}

TEST_F(SimLoggerTest, CommandsChangeTheStateTheNextRecordShows) {
  Start();
  Run(200);
  struct Case {
    uint8_t code;
    int16_t state;
  };
  Bytes sent;
  for (const Case c : {Case{0xA2, 6}, Case{0xA1, 9}, Case{0xAC, 9}}) {
    const Bytes cmd = sim::EncodeCommand(c.code, 0, 0);
    HostSends(cmd);
    sent.insert(sent.end(), cmd.begin(), cmd.end());
    const auto statuses = Statuses(Run(1000));
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(Le16(statuses.back(), 4), c.state) << std::hex << int(c.code);
  }
  EXPECT_EQ(sim_->Received(), sent);
  EXPECT_EQ(sim_->Commands(),
            (std::vector<ReceivedCommand>{{0xA2, 0, 0}, {0xA1, 0, 0}, {0xAC, 0, 0}}));
  sim_->ClearReceived();
  sim_->ClearCommands();
  EXPECT_TRUE(sim_->Received().empty());
  EXPECT_TRUE(sim_->Commands().empty());
}

TEST_F(SimLoggerTest, ReplyOnRequest) {
  Start(Options(9600, 0));
  sim_->SendReply(-3);
  EXPECT_EQ(Run(100), (Bytes{0x02, 0x02, 0xFD, 0xFF, 0, 0, 0, 0, 0, 0, 0x00, 0x02}));
}

TEST_F(SimLoggerTest, WritesNoFasterThanItsBaud) {
  for (int baud : {9600, 2400, 115200}) {
    SCOPED_TRACE(baud);
    clock_.Set(kStartMs);
    Start(Options(baud, 1000), baud);
    const int perSecond = baud / 10;
    // Far more than three seconds can carry: the line is never idle.
    const int replies = 3 * perSecond / 12 + 50;
    for (int i = 0; i < replies; ++i) sim_->SendReply(static_cast<int16_t>(i));

    std::vector<uint64_t> trace;
    Bytes got = Run(3000, 10, &trace);
    for (size_t i = 1; i < trace.size(); ++i)
      ASSERT_LE(trace[i] - trace[i - 1], uint64_t(perSecond / 100 + 1)) << "step " << i;
    for (size_t i = 100; i < trace.size(); ++i)
      ASSERT_LE(trace[i] - trace[i - 100], uint64_t(perSecond + 1)) << "window ending " << i;
    EXPECT_GE(trace.back(), uint64_t(3 * perSecond * 98 / 100)) << "the line stayed busy";

    // A clock that jumps a whole second at once still gets no more than a second's worth.
    const uint64_t before = sim_->Stats().bytesWritten;
    clock_.Advance(1000);
    sim_->Service();
    EXPECT_LE(sim_->Stats().bytesWritten - before, uint64_t(perSecond + 1));
    const Bytes tail = Run(0);
    got.insert(got.end(), tail.begin(), tail.end());

    // Everything written arrived, the replies whole and in order.
    EXPECT_EQ(got.size(), sim_->Stats().bytesWritten);
    const auto found = FindPackets(got, 2, 12);
    ASSERT_GT(found.size(), 10u);
    for (size_t i = 0; i < found.size(); ++i)
      ASSERT_EQ(found[i].bytes, sim::EncodeReply(static_cast<int16_t>(i))) << i;
  }
}

TEST_F(SimLoggerTest, HostThatStopsReadingNeitherPilesUpRecordsNorGetsABurst) {
  // Fast and frequent records, so that the pty fills within the minute.
  Start(Options(115200, 20), 115200);
  // A minute in which the host reads nothing: the pty fills up and takes no more.
  for (int t = 0; t < 60000; t += 10) {
    clock_.Advance(10);
    sim_->Service();
  }
  const uint64_t written = sim_->Stats().bytesWritten;
  ASSERT_LT(written, 3000u * 132) << "the pty never filled; the test proves nothing";
  // The rest of the record being written, and one more.
  EXPECT_LT(sim_->QueuedBytes(), 2u * 132) << "records piled up";

  // The host reads again: bytes come at the line's pace, not all that was held back.
  for (Bytes b = host_->ReadFor(written, 3000); !b.empty(); b = host_->ReadFor(1, 50)) {
  }
  taken_ = written;
  std::vector<uint64_t> trace;
  Run(2000, 10, &trace);
  uint64_t previous = written;
  for (uint64_t w : trace) {
    ASSERT_LE(w - previous, 11520u / 100 + 1);
    previous = w;
  }
  EXPECT_GE(trace.back() - written, 50u * 132) << "records flow again";
}

TEST_F(SimLoggerTest, HostAtAnotherSpeedGetsOnlyGarbage) {
  for (int hostBaud : {19200, 4800}) {
    SCOPED_TRACE(hostBaud);
    clock_.Set(kStartMs);
    Start({}, hostBaud);
    // The speed the host set on the slave is what the simulator sees.
    EXPECT_EQ(sim_->HostBaud(), hostBaud);
    sim_->SendReply(5);
    const Bytes got = Run(3000);
    ASSERT_GT(got.size(), 300u);
    EXPECT_EQ(sim_->Stats().garbledBytes, sim_->Stats().bytesWritten);
    for (uint8_t b : got) ASSERT_FALSE(b >= 1 && b <= 8) << "a packet type byte came through";
    // Nor does it understand the host.
    HostSends(sim::EncodeCommand(0xA2, 0, 0));
    EXPECT_TRUE(sim_->Commands().empty());

    host_->SetBaud(9600);
    EXPECT_EQ(sim_->HostBaud(), 9600);
    HostSends(sim::EncodeCommand(0xA2, 0, 0));
    EXPECT_EQ(sim_->Commands().size(), 1u);
    const auto statuses = Statuses(Run(1200));
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(Le16(statuses.back(), 4), 6);
  }
}

TEST_F(SimLoggerTest, NoiseGoesBetweenPackets) {
  Start();
  sim_->SetFaults({.noiseBytes = 7});
  const Bytes got = Run(3000);
  ASSERT_EQ(got.size(), 3u * (7 + 132));
  const auto statuses = FindPackets(got, 3, 132);
  ASSERT_EQ(statuses.size(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    const size_t start = k * (7 + 132);
    EXPECT_EQ(statuses[k].offset, start + 7);
    for (size_t i = start; i < start + 7; ++i)
      EXPECT_FALSE(got[i] >= 1 && got[i] <= 8) << "noise that starts a packet at " << i;
  }
}

TEST_F(SimLoggerTest, BadChecksumsAreOffByOne) {
  Start();
  sim_->SetFaults({.badChecksums = true});
  const Bytes got = Run(3000);
  ASSERT_EQ(got.size(), 3u * 132);
  EXPECT_TRUE(FindPackets(got, 3, 132).empty());
  const auto heads = FindPackets(got, 3, 132, /*anyChecksum=*/true);
  ASSERT_EQ(heads.size(), 3u);
  for (const FoundPacket& p : heads) {
    const uint16_t carried = uint16_t(Le16(p.bytes, 130));
    EXPECT_EQ(carried, uint16_t(simtest::SumOf(p.bytes.data(), 130) + 1));
  }
}

TEST_F(SimLoggerTest, SplitPacketsLeaveInPiecesWithGaps) {
  Start();
  sim_->SetFaults({.splitPieces = 3, .splitGapMs = 100});
  std::vector<uint64_t> trace;
  const Bytes got = Run(900, 10, &trace);
  ASSERT_EQ(Statuses(got).size(), 1u);
  EXPECT_EQ(got.size(), 132u);
  // 44 bytes, 100 ms of silence, 44 bytes, silence, the last 44.
  auto stepsAt = [&](uint64_t v) { return std::count(trace.begin(), trace.end(), v); };
  EXPECT_GE(stepsAt(44), 9);
  EXPECT_GE(stepsAt(88), 9);
  const auto first = std::find_if(trace.begin(), trace.end(), [](uint64_t v) { return v > 0; });
  const auto last = std::find(trace.begin(), trace.end(), 132u);
  ASSERT_NE(last, trace.end());
  EXPECT_GE((last - first) * 10, 137 + 200 - 10);
}

TEST_F(SimLoggerTest, SilentSendsNothingButStillListens) {
  Start();
  sim_->SetFaults({.silent = true});
  sim_->SendReply(1);
  EXPECT_TRUE(Run(3000).empty());
  EXPECT_EQ(sim_->Stats().bytesWritten, 0u);
  EXPECT_GE(sim_->Stats().packetsDropped, 4u);
  HostSends(sim::EncodeCommand(0xA2, 0, 0));
  EXPECT_EQ(sim_->Model().status.state, 6);

  sim_->SetFaults({});
  const auto statuses = Statuses(Run(1200));
  ASSERT_EQ(statuses.size(), 1u);
  EXPECT_EQ(Le16(statuses[0], 4), 6);
}

TEST_F(SimLoggerTest, HangsUpAndComesBackOnTheSameLink) {
  const std::string link = TempPath("logger");
  Start(Options(9600, 1000, link));
  ASSERT_EQ(Statuses(Run(200)).size(), 1u);
  const std::string oldSlave = sim_->SlavePath();

  sim_->HangUp();
  EXPECT_TRUE(sim_->IsHungUp());
  EXPECT_EQ(sim_->PollFd(), -1);
  EXPECT_EQ(sim_->HostBaud(), 0);
  struct pollfd p {
    host_->Fd(), POLLIN, 0
  };
  ASSERT_EQ(::poll(&p, 1, 1000), 1);
  EXPECT_TRUE(p.revents & POLLHUP);
  uint8_t b;
  const ssize_t n = ::read(host_->Fd(), &b, 1);
  EXPECT_TRUE(n == 0 || (n < 0 && errno == EIO)) << n;
  const uint64_t written = sim_->Stats().bytesWritten;
  sim_->SendReply(1);
  Run(1000);  // nothing to do, nothing written, no crash
  EXPECT_EQ(sim_->Stats().bytesWritten, written);

  sim_->ComeBack();
  EXPECT_FALSE(sim_->IsHungUp());
  EXPECT_EQ(std::filesystem::read_symlink(link).string(), sim_->SlavePath());
  EXPECT_NE(sim_->SlavePath(), oldSlave);
  host_ = std::make_unique<HostEnd>(link, 9600);
  taken_ = sim_->Stats().bytesWritten;
  ASSERT_EQ(Statuses(Run(1100)).size(), 1u);
  HostSends(sim::EncodeCommand(0xA1, 0, 0));
  EXPECT_EQ(sim_->Commands().back(), (ReceivedCommand{0xA1, 0, 0}));
}

TEST_F(SimLoggerTest, RunsOnAThreadOfItsOwn) {
  Start(Options(9600, 500));
  sim_->RunInThread();
  host_->Write(sim::EncodeCommand(0xA2, 0, 0));
  ASSERT_TRUE(testsupport::WaitUntil([&] { return sim_->Model().status.state == 6; }));
  clock_.Advance(1200);
  const Bytes got = host_->ReadFor(2 * 132, 3000);
  sim_->Stop();
  const auto statuses = Statuses(got);
  ASSERT_GE(statuses.size(), 2u);
  EXPECT_EQ(Le16(statuses.back(), 4), 6);
}

}  // namespace
