// The fixture of the simulator's own tests: the simulated logger over a real pty,
// driven step by step with a manual clock, and the test as the host on the slave side.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "sim/HostEnd.h"
#include "sim/SimEncoder.h"
#include "sim/SimLogger.h"
#include "support/SimRead.h"

namespace simtest {

using Bytes = std::vector<uint8_t>;

// 2024-01-15 10:00:00.250 UTC; in CET (UTC+1 in January) the logger's local clock
// reads 1705312800 + 3600 seconds.
inline constexpr int64_t kStartMs = 1705312800250;
inline constexpr int32_t kLocalStart = 1705316400;

inline sim::SimOptions Options(int baud, int statusIntervalMs, std::string link = {}) {
  sim::SimOptions o;
  o.baud = baud;
  o.statusIntervalMs = statusIntervalMs;
  o.link = std::move(link);
  return o;
}

class SimLoggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    if (tz) savedTz_ = tz;
    hadTz_ = tz != nullptr;
    ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    platform::ReloadTimeZone();
  }
  void TearDown() override {
    host_.reset();
    sim_.reset();
    if (hadTz_)
      ::setenv("TZ", savedTz_.c_str(), 1);
    else
      ::unsetenv("TZ");
    platform::ReloadTimeZone();
    if (!tmpDir_.empty()) std::filesystem::remove_all(tmpDir_);
  }

  void Start(sim::SimOptions options = {}, int hostBaud = 9600) {
    sim_ = std::make_unique<sim::SimLogger>(clock_, options);
    host_ = std::make_unique<HostEnd>(options.link.empty() ? sim_->SlavePath() : options.link,
                                      hostBaud);
    taken_ = 0;
  }

  std::string TempPath(const std::string& name) {
    if (tmpDir_.empty()) {
      char tmpl[] = "/tmp/kvsim-test-XXXXXX";
      if (::mkdtemp(tmpl) == nullptr) throw std::runtime_error("mkdtemp failed");
      tmpDir_ = tmpl;
    }
    return tmpDir_ + "/" + name;
  }

  // Moves simulated time on by `ms` in host-tick steps and returns what the host
  // received (see testsupport::RunAndRead).
  Bytes Run(int ms, int stepMs = 10, std::vector<uint64_t>* trace = nullptr) {
    return testsupport::RunAndRead(*sim_, clock_, host_->Fd(), taken_, ms, stepMs, trace);
  }

  // Writes as the host and services the simulator (its clock standing still) until it
  // has read every byte.
  void HostSends(const Bytes& bytes) { ASSERT_TRUE(simtest::HostSends(*sim_, *host_, bytes)); }

  static std::vector<Bytes> Statuses(const Bytes& stream) {
    std::vector<Bytes> out;
    for (const FoundPacket& p : FindPackets(stream, 3, 132)) out.push_back(p.bytes);
    return out;
  }

  platform::ManualClock clock_{kStartMs};
  std::unique_ptr<sim::SimLogger> sim_;
  std::unique_ptr<HostEnd> host_;
  uint64_t taken_ = 0;  // bytes the host has read
  std::string tmpDir_;
  std::string savedTz_;
  bool hadTz_ = false;
};

}  // namespace simtest
