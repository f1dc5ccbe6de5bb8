// The simulated logger's answers to the host's one-shot commands, seen in the status
// records it sends afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Clock.h"
#include "sim/HostEnd.h"
#include "sim/SimCommands.h"
#include "sim/SimEncoder.h"
#include "sim/SimLogger.h"
#include "support/SimRead.h"

namespace {

using Bytes = std::vector<uint8_t>;
using simtest::Le16;
using simtest::Le32;

constexpr int64_t kStartMs = 1705312800250;  // 2024-01-15 10:00:00.250 UTC

// Each test gets a fresh logger on a manual clock that sends a status record every 1000 ms, and a
// host end opened on the logger's slave path at 9600 baud. Commands go in through Send, and their
// effect is read back from the statuses that follow.
class SimCommands : public ::testing::Test {
 protected:
  SimCommands() {
    sim::SimOptions o;
    o.statusIntervalMs = 1000;
    sim_ = std::make_unique<sim::SimLogger>(clock_, o);
    host_ = std::make_unique<simtest::HostEnd>(sim_->SlavePath(), 9600);
  }

  // ASSERT_TRUE inside a helper returns only from Send when the host's bytes do not reach the
  // logger. The test itself carries on, so a failed send shows up as this failure followed by the
  // later expectations.
  void Send(uint8_t code, int32_t arg32 = 0, int16_t arg16 = 0) {
    ASSERT_TRUE(simtest::HostSends(*sim_, *host_, sim::EncodeCommand(code, arg32, arg16)));
  }

  // The status records sent while the clock moves on by `ms`.
  std::vector<Bytes> Statuses(int ms) {
    // taken_ is handed in on every call and kept by the fixture between calls, so each window
    // reads on from where the previous one stopped.
    const Bytes got = testsupport::RunAndRead(*sim_, clock_, host_->Fd(), taken_, ms);
    std::vector<Bytes> out;
    for (const auto& p : simtest::FindPackets(got, 3, 132)) out.push_back(p.bytes);
    return out;
  }
  int16_t LastState(int ms) {
    const auto s = Statuses(ms);
    // Reads the state word, 16-bit little-endian at offset 4, of the newest status in the window,
    // or -1 when the window brought no status at all.
    return s.empty() ? -1 : Le16(s.back(), 4);
  }

  platform::ManualClock clock_{kStartMs};
  std::unique_ptr<sim::SimLogger> sim_;
  std::unique_ptr<simtest::HostEnd> host_;
  uint64_t taken_ = 0;
};

TEST_F(SimCommands, StopAfterSamplingIsStandby) {
  sim_->SetState(sim::kStateSampling);
  Send(sim::kCmdStop);
  EXPECT_EQ(LastState(1500), sim::kStateStandby);
}

TEST_F(SimCommands, ClearMemoryFreesAllOfIt) {
  sim_->Update([](sim::LoggerModel& m) {
    m.status.totalMemory = 4 << 20;
    m.status.freeMemory = 1 << 20;
  });
  Send(sim::kCmdClearMemory, 0, 1);
  const auto s = Statuses(1500);
  ASSERT_FALSE(s.empty());
  // Free memory was set to 1 << 20 before the command. Afterwards both words, at 116 and at 120,
  // must read the total, 4 << 20 = 4194304.
  EXPECT_EQ(Le32(s.back(), 116), 4 << 20);
  EXPECT_EQ(Le32(s.back(), 120), 4 << 20);
}

TEST_F(SimCommands, SetLoggerIdTakesArg16) {
  Send(sim::kCmdSetLoggerId, 0, 3);
  const auto s = Statuses(1500);
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(Le16(s.back(), 20), 3);
}

TEST_F(SimCommands, ExitToMonitorIsSilentForThreeSecondsThenStandby) {
  sim_->SetState(sim::kStateSampling);
  // Draining one interval first makes the silence checked below begin at the command, not at the
  // start of the test.
  Statuses(1000);
  Send(sim::kCmdExitToMonitor);
  // Nothing for 2900 ms, then a Standby status within the next 1200 ms: the silence ends between
  // 2.9 s and 4.1 s after the command.
  EXPECT_TRUE(Statuses(2900).empty());
  EXPECT_EQ(LastState(1200), sim::kStateStandby);
  EXPECT_FALSE(sim_->GetFaults().silent);
}

TEST_F(SimCommands, ExitToMonitorKeepsASilenceThatWasAskedFor) {
  sim_->SetFaults({.silent = true});
  Send(sim::kCmdExitToMonitor);
  // 4000 ms covers the three-second silence and more. Nothing may arrive because the silent fault
  // set before the command still holds.
  EXPECT_TRUE(Statuses(4000).empty());
  EXPECT_TRUE(sim_->GetFaults().silent);
  EXPECT_EQ(sim_->Model().status.state, sim::kStateStandby);
}

TEST_F(SimCommands, SleepsUntilItsClockReachesTheWakeTime) {
  // The logger clock counts seconds, so wake lies 5 s ahead. The logger must still be Sleeping
  // after 1 s and after 4 s of manual clock, and be in Standby by 6 s.
  const int32_t wake = static_cast<int32_t>(sim_->LoggerClock() + 5);
  Send(sim::kCmdSleepUntil, wake);
  EXPECT_EQ(LastState(1000), sim::kStateSleeping);
  EXPECT_EQ(LastState(3000), sim::kStateSleeping);
  EXPECT_EQ(LastState(2000), sim::kStateStandby);
  EXPECT_GE(sim_->LoggerClock(), wake);
}

TEST_F(SimCommands, StopEndsASleep) {
  // A wake time an hour ahead cannot be reached within these windows, so only the Stop command can
  // end this sleep.
  Send(sim::kCmdSleepUntil, static_cast<int32_t>(sim_->LoggerClock() + 3600));
  EXPECT_EQ(LastState(1000), sim::kStateSleeping);
  Send(sim::kCmdStop);
  EXPECT_EQ(LastState(1500), sim::kStateStandby);
}

}  // namespace
