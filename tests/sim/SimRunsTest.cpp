// The simulated logger's run memory seen from the host's end of the pty: entries, the
// blocks of a run each after the ack of the last, cancel, missing runs, clear memory.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "sim/HostEnd.h"
#include "sim/SimCommands.h"
#include "sim/SimEncoder.h"
#include "sim/SimLogger.h"
#include "sim/SimRuns.h"
#include "support/SimRead.h"

namespace {

using Bytes = std::vector<uint8_t>;
using simtest::Le16;

// The manual clock starts at a fixed instant, so every run sees the same times.
constexpr int64_t kStartMs = 1705312800250;

class SimRunsTest : public ::testing::Test {
 protected:
  // Run 4 holds 2100 bytes, which makes three data blocks. Run 9 holds nothing, so it lists size 0
  // and uploads as an end block alone.
  SimRunsTest() {
    sim::SimOptions o;
    o.baud = 115200;
    o.statusIntervalMs = 0;
    sim_ = std::make_unique<sim::SimLogger>(clock_, o);
    runs_ = std::make_unique<sim::SimRuns>(*sim_, clock_);
    host_ = std::make_unique<simtest::HostEnd>(sim_->SlavePath(), 115200);
    sim::SimRun a;
    a.runNumber = 4;
    a.file.assign(2100, 0x11);
    sim::SimRun b;
    b.runNumber = 9;
    runs_->SetRuns({a, b});
  }
  void Send(uint8_t code, int32_t arg32 = 0, int16_t arg16 = 0) {
    ASSERT_TRUE(simtest::HostSends(*sim_, *host_, sim::EncodeCommand(code, arg32, arg16)));
  }
  // The packets of `type` sent while the clock moves on by `ms`.
  std::vector<Bytes> Got(uint8_t type, size_t length, int ms = 300) {
    // taken_ lives in the fixture and is passed to every read, so successive calls share it.
    const Bytes got = testsupport::RunAndRead(*sim_, clock_, host_->Fd(), taken_, ms);
    std::vector<Bytes> out;
    for (const auto& p : simtest::FindPackets(got, type, length)) out.push_back(p.bytes);
    return out;
  }
  // Upload blocks are packets of type 4, each 1036 bytes long, as EncodeUploadBlock frames them.
  std::vector<Bytes> Blocks(int ms = 300) { return Got(4, 1036, ms); }

  platform::ManualClock clock_{kStartMs};
  std::unique_ptr<sim::SimLogger> sim_;
  std::unique_ptr<sim::SimRuns> runs_;
  std::unique_ptr<simtest::HostEnd> host_;
  uint64_t taken_ = 0;
};

TEST_F(SimRunsTest, TheDirectoryHasOneEntryPerRunAndNoEndMarker) {
  Send(sim::kCmdSendDirectory);
  // Exactly two entries, one per run: the directory sends no end marker.
  const auto entries = Got(5, 64);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(Le16(entries[0], 2), 4);
  EXPECT_EQ(simtest::Le32(entries[0], 52), 2100);
  EXPECT_EQ(Le16(entries[1], 2), 9);
  EXPECT_EQ(simtest::Le32(entries[1], 52), 0);
}

TEST_F(SimRunsTest, EachBlockComesOnlyAfterTheAckOfTheLast) {
  Send(sim::kCmdRequestUpload, 0, 4);
  std::vector<int16_t> counts;
  std::vector<uint16_t> numbers;
  // At most four rounds: three data blocks and the end block. The loop stops on count 0 without
  // acknowledging it, because the end block's acknowledgement is not waited for.
  for (int k = 0; k < 4; ++k) {
    auto b = Blocks();
    ASSERT_EQ(b.size(), 1u) << "one block per ack";
    numbers.push_back(static_cast<uint16_t>(Le16(b[0], 2)));
    counts.push_back(Le16(b[0], 6));
    // A further 300 ms with no acknowledgement must bring nothing.
    EXPECT_TRUE(Blocks().empty()) << "nothing more before the ack";
    if (counts.back() == 0) break;
    // Arg32 1 is a plain acknowledgement; arg16 carries the block number.
    Send(sim::kCmdAckBlock, 1, static_cast<int16_t>(numbers.back()));
  }
  // 1026 + 1026 + 48 = 2100. Numbers start at 1 in a fresh SimRuns.
  EXPECT_EQ(counts, (std::vector<int16_t>{1026, 1026, 48, 0}));
  EXPECT_EQ(numbers, (std::vector<uint16_t>{1, 2, 3, 4}));
  EXPECT_FALSE(runs_->Sending());
}

TEST_F(SimRunsTest, ACancellingAckBringsTheEndBlockAndAMissingRunOnlyIt) {
  Send(sim::kCmdRequestUpload, 0, 4);
  auto b = Blocks();
  ASSERT_EQ(b.size(), 1u);
  // Arg32 2 cancels the upload, so the end block comes next instead of the second data block.
  Send(sim::kCmdAckBlock, 2, Le16(b[0], 2));
  b = Blocks();
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(Le16(b[0], 6), 0);
  // Run 77 is not held, so the request draws only an end block.
  Send(sim::kCmdRequestUpload, 0, 77);
  b = Blocks();
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(Le16(b[0], 6), 0);
}

// A stop, as the command or as a stop text, ends a transfer where it stands: the block
// waiting for its acknowledgement is never followed, and the next request starts afresh.
TEST_F(SimRunsTest, AStopEndsATransferWithoutItsEndBlock) {
  // The stop command needs the simulator's command answers installed.
  sim::InstallCommandAnswers(*sim_, clock_);
  const std::string breakText = "    BREAKBREAKBREAK";
  const std::vector<Bytes> stops = {sim::EncodeCommand(sim::kCmdStop, 0, 0),
                                    Bytes(breakText.begin(), breakText.end())};
  for (const Bytes& stop : stops) {
    // The two stops differ in size, which tells the traces apart.
    SCOPED_TRACE(stop.size());
    Send(sim::kCmdRequestUpload, 0, 4);
    auto b = Blocks();
    ASSERT_EQ(b.size(), 1u);
    ASSERT_EQ(Le16(b[0], 6), 1026);
    ASSERT_TRUE(simtest::HostSends(*sim_, *host_, stop));
    EXPECT_TRUE(Blocks().empty());
    EXPECT_FALSE(runs_->Sending());
    EXPECT_EQ(sim_->Model().status.state, sim::kStateStandby);
    // The transfer is gone, so Ack finds nothing waiting and sends nothing.
    Send(sim::kCmdAckBlock, 1, Le16(b[0], 2));
    EXPECT_TRUE(Blocks().empty()) << "the late acknowledgement asks for nothing";
  }
  // After both stops, a new request starts again from the first data block.
  Send(sim::kCmdRequestUpload, 0, 4);
  auto b = Blocks();
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(Le16(b[0], 6), 1026) << "the first block again";
}

TEST_F(SimRunsTest, ClearMemoryEmptiesTheRuns) {
  // The reply to clear memory is read off and dropped, so the next read sees only the directory.
  Send(sim::kCmdClearMemory, 0, 1);
  Got(5, 64);
  EXPECT_TRUE(runs_->Runs().empty());
  Send(sim::kCmdSendDirectory);
  // With runs_ empty, SendDirectoryNow sends no entries.
  EXPECT_TRUE(Got(5, 64).empty());
}

}  // namespace
