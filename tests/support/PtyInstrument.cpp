#include "support/PtyInstrument.h"

#include <algorithm>

namespace testsupport {

PtyInstrument::PtyInstrument(AppHarness& h, int com)
    : h_(h), com_(com, pty_.SlavePath()), previous_(h.between) {
  // Raw from the start, so that nothing sent before the program sets the port up is
  // echoed or translated, and the master never reads EIO while the port is closed.
  pty_.HoldSlave();
  lastMs_ = h_.clock.UtcMilliseconds();
  h_.between = [this] {
    if (previous_) previous_();
    Service();
  };
}

PtyInstrument::~PtyInstrument() {
  h_.between = previous_;
}

void PtyInstrument::Send(const std::vector<uint8_t>& bytes, int bytesPerSecond) {
  if (bytes.empty()) return;
  if (queue_.empty()) {
    credit_ = 0;
    lastMs_ = h_.clock.UtcMilliseconds();
  }
  queue_.push_back(Chunk{bytes, bytesPerSecond, 0});
}

void PtyInstrument::Send(const std::string& text, int bytesPerSecond) {
  Send(std::vector<uint8_t>(text.begin(), text.end()), bytesPerSecond);
}

void PtyInstrument::Service() {
  const int64_t now = h_.clock.UtcMilliseconds();
  const int64_t elapsed = std::max<int64_t>(0, now - lastMs_);
  lastMs_ = now;
  bool first = true;
  while (!queue_.empty()) {
    Chunk& c = queue_.front();
    size_t count = c.bytes.size() - c.next;
    if (c.rate > 0) {
      if (first) credit_ += elapsed * c.rate;
      count = std::min(count, static_cast<size_t>(credit_ / 1000));
      credit_ -= static_cast<int64_t>(count) * 1000;
    }
    first = false;
    if (count > 0) {
      pty_.Write(c.bytes.data() + c.next, count);
      sent_.insert(sent_.end(), c.bytes.begin() + static_cast<long>(c.next),
                   c.bytes.begin() + static_cast<long>(c.next + count));
      c.next += count;
    }
    if (c.next < c.bytes.size()) break;
    queue_.pop_front();
    // The next chunk's rate is its own: what was earned at this one's is not carried.
    credit_ = 0;
  }
  const std::vector<uint8_t> more = pty_.ReadAvailable();
  received_.insert(received_.end(), more.begin(), more.end());
}

const std::vector<uint8_t>& PtyInstrument::Received() {
  const std::vector<uint8_t> more = pty_.ReadAvailable();
  received_.insert(received_.end(), more.begin(), more.end());
  return received_;
}

std::string PtyInstrument::ReceivedText() {
  const std::vector<uint8_t>& r = Received();
  return std::string(r.begin(), r.end());
}

std::string PtyInstrument::ReceivedText(size_t count, int timeoutMs) {
  if (received_.size() < count) {
    const std::vector<uint8_t> more = pty_.ReadFor(count - received_.size(), timeoutMs);
    received_.insert(received_.end(), more.begin(), more.end());
  }
  return ReceivedText();
}

}  // namespace testsupport
