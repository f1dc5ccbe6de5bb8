// An instrument on one of the PC's serial ports: a real pty whose slave is COM n for
// the program. It sends the bytes it is given at a rate in bytes per second of the
// harness's clock, served after every step of AppHarness::Run, and keeps whatever the
// program writes to the port.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "support/AppHarness.h"
#include "support/Pty.h"

namespace testsupport {

class PtyInstrument {
 public:
  // Chains itself after the harness's `between` step, and puts that step back when it
  // goes: instruments are made after the harness and go before it.
  PtyInstrument(AppHarness& h, int com);
  ~PtyInstrument();
  PtyInstrument(const PtyInstrument&) = delete;
  PtyInstrument& operator=(const PtyInstrument&) = delete;

  // Queues `bytes` behind what is still to go, sent at `bytesPerSecond`; 0 sends them
  // whole at the next step.
  void Send(const std::vector<uint8_t>& bytes, int bytesPerSecond = 0);
  void Send(const std::string& text, int bytesPerSecond = 0);
  // Everything queued has been written to the port.
  bool Idle() const { return queue_.empty(); }
  // Every byte sent so far, in order.
  const std::vector<uint8_t>& Sent() const { return sent_; }
  // Every byte the program wrote to the port so far.
  const std::vector<uint8_t>& Received();
  std::string ReceivedText();
  // Waits, in wall-clock time, until `count` bytes in all have come from the program
  // or `timeoutMs` passed: the pty hands bytes on a moment after they were written.
  std::string ReceivedText(size_t count, int timeoutMs = 5000);

  // Writes what is due by the harness clock and reads what the program wrote.
  void Service();
  Pty& pty() { return pty_; }

 private:
  struct Chunk {
    std::vector<uint8_t> bytes;
    int rate = 0;
    size_t next = 0;
  };

  AppHarness& h_;
  Pty pty_;
  ComMapping com_;
  std::function<void()> previous_;
  std::deque<Chunk> queue_;
  int64_t lastMs_ = 0;
  int64_t credit_ = 0;  // byte-milliseconds earned and not yet sent
  std::vector<uint8_t> sent_;
  std::vector<uint8_t> received_;
};

}  // namespace testsupport
