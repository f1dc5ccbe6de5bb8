// A wait in real time for what a pty, a thread or another process brings about: the
// condition is looked at again every millisecond until it holds or the bound has
// passed, so that a loaded machine makes the wait longer and does not fail it.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// True when `holds` held within `timeoutMs` of wall-clock time (looked at once more at
// the end, so that a condition met in the last moment counts).
inline bool WaitUntil(const std::function<bool()>& holds, int timeoutMs = 5000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!holds()) {
    if (std::chrono::steady_clock::now() >= end) return holds();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace testsupport
