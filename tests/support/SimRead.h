// The simulator's own tests read what it sends as the host would: the test moves the
// simulated logger's clock on step by step, serving it after each, and reads the host's
// end of the pty as it goes. Header only, for the test programs that link the simulator.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Clock.h"
#include "sim/SimLogger.h"
#include "support/FdIo.h"

namespace testsupport {

// Moves `clock` on by `ms` in `stepMs` steps, serving `sim` after each, and returns
// what arrived on `hostFd` meanwhile. Bytes written to a pty reach the other end a
// moment later, so the end waits (up to three seconds of real time) for everything the
// simulator has written; `taken` counts the bytes the host has read in all. `trace`, if
// given, gets the simulator's written count after each step.
inline std::vector<uint8_t> RunAndRead(sim::SimLogger& sim, platform::ManualClock& clock,
                                       int hostFd, uint64_t& taken, int ms, int stepMs = 10,
                                       std::vector<uint64_t>* trace = nullptr) {
  std::vector<uint8_t> got;
  auto take = [&](const std::vector<uint8_t>& more) {
    got.insert(got.end(), more.begin(), more.end());
    taken += more.size();
  };
  for (int t = 0; t < ms; t += stepMs) {
    clock.Advance(stepMs);
    sim.Service();
    if (trace) trace->push_back(sim.Stats().bytesWritten);
    take(ReadAvailable(hostFd));
  }
  const uint64_t written = sim.Stats().bytesWritten;
  if (written > taken) take(ReadFor(hostFd, written - taken, 3000));
  return got;
}

}  // namespace testsupport
