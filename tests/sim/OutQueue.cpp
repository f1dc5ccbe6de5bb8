/*
 * Models the simulated logger's outgoing line. Push turns a packet into chunks (an optional noise
 * chunk, then the packet split into pieces) and counts their bytes in bytes_ against
 * kMaxQueuedBytes. WriteDue is called again and again with the simulator's time. From the front
 * chunk it writes only as many bytes as the line could have carried since that chunk started,
 * moves wireFreeUs_ to when those bytes have left, and pops finished chunks. Two xorshift
 * generators supply the garbled and the noise bytes.
 */
#include "sim/OutQueue.h"

#include <unistd.h>

#include <algorithm>
#include <stdexcept>

#include "sim/SimEncoder.h"

namespace sim {

OutQueue::OutQueue(int baud, int64_t nowUs)
    : byteUs_(baud > 0 ? (10'000'000 + baud - 1) / baud : 0), wireFreeUs_(nowUs) {
  if (baud <= 0) throw std::invalid_argument("simulated logger: baud must be positive");
}

void OutQueue::SetBaud(int baud) {
  if (baud <= 0) throw std::invalid_argument("simulated logger: baud must be positive");
  byteUs_ = (10'000'000 + baud - 1) / baud;
}

bool OutQueue::Push(std::vector<uint8_t> packet, int64_t readyUs, const Faults& faults,
                    bool isStatus) {
  if (packet.empty()) return true;
  const size_t noise = static_cast<size_t>(std::max(faults.noiseBytes, 0));
  // The noise counts against the limit too; a refused packet queues nothing at all.
  if (bytes_ + noise + packet.size() > kMaxQueuedBytes) return false;
  if (faults.badChecksums && packet.size() >= 2) {
    const size_t n = packet.size() - 2;
    // The checksum is the last two bytes; a value of FFFF wraps to 0000.
    PutU16(packet, n, static_cast<uint16_t>(GetU16(packet, n) + 1));
  }
  if (noise > 0) {
    Chunk c;
    c.bytes.resize(noise);
    for (uint8_t& b : c.bytes) b = NextNoise();
    c.readyUs = readyUs;
    bytes_ += c.bytes.size();
    queue_.push_back(std::move(c));
  }
  const size_t len = packet.size();
  const size_t pieces =
      std::clamp<size_t>(static_cast<size_t>(std::max(faults.splitPieces, 1)), 1, len);
  for (size_t i = 0; i < pieces; ++i) {
    const size_t from = len * i / pieces;
    const size_t to = len * (i + 1) / pieces;
    Chunk c;
    c.bytes.assign(packet.begin() + static_cast<std::ptrdiff_t>(from),
                   packet.begin() + static_cast<std::ptrdiff_t>(to));
    c.readyUs = readyUs;
    // Silence comes only between pieces; noise and the first piece have none, so the noise runs
    // straight into the packet.
    c.gapUs = i == 0 ? 0 : int64_t{faults.splitGapMs} * 1000;
    c.statusHead = isStatus && i == 0;
    c.endsPacket = i + 1 == pieces;
    bytes_ += c.bytes.size();
    queue_.push_back(std::move(c));
  }
  return true;
}

void OutQueue::WriteDue(int fd, int64_t nowUs, bool garble, SimStats* stats) {
  std::vector<uint8_t> out;
  while (!queue_.empty()) {
    Chunk& c = queue_.front();
    if (!c.started) {
      // The start is fixed once, when the chunk first reaches the front: not before readyUs, and
      // not before the line is free plus the gap.
      c.startUs = std::max(c.readyUs, wireFreeUs_ + c.gapUs);
      c.started = true;
    }
    // After a partial write, wireFreeUs_ can be later than startUs, so the count resumes from
    // there.
    const int64_t t = std::max(c.startUs, wireFreeUs_);
    // Nothing is written until at least one whole byte's time has passed.
    if (nowUs < t + byteUs_) return;
    // The bytes the line has carried since t, capped at those left: with 1042 µs a byte and 5000
    // µs elapsed, 4 are due.
    const size_t due =
        std::min(static_cast<size_t>((nowUs - t) / byteUs_), c.bytes.size() - c.sent);
    out.assign(c.bytes.begin() + static_cast<std::ptrdiff_t>(c.sent),
               c.bytes.begin() + static_cast<std::ptrdiff_t>(c.sent + due));
    if (garble)
      for (uint8_t& b : out) b = NextGarbled(b);
    ssize_t w = ::write(fd, out.data(), out.size());
    if (w < 0) w = 0;  // EAGAIN: the host is not reading; try again later
    const auto written = static_cast<size_t>(w);
    if (written > 0) {
      ++stats->writeCalls;
      stats->bytesWritten += written;
      if (garble) stats->garbledBytes += written;
    }
    c.sent += written;
    bytes_ -= written;
    // The line stays busy until the written bytes would have left, counted from t.
    wireFreeUs_ = t + static_cast<int64_t>(written) * byteUs_;
    if (written < due) {
      // What did not fit goes out later, and then still no faster than the line.
      wireFreeUs_ = std::max(wireFreeUs_, nowUs);
      return;
    }
    // The rest of this chunk is not due yet.
    if (c.sent < c.bytes.size()) return;
    // A noise chunk never ends a packet, so only a packet's last piece is counted.
    if (c.endsPacket) ++stats->packetsSent;
    queue_.pop_front();
  }
}

void OutQueue::Clear(int64_t nowUs) {
  queue_.clear();
  bytes_ = 0;
  wireFreeUs_ = nowUs;
}

bool OutQueue::StatusWaiting() const {
  // A status record counts as waiting only while its first piece has sent nothing.
  return std::any_of(queue_.begin(), queue_.end(),
                     [](const Chunk& c) { return c.statusHead && c.sent == 0; });
}

uint8_t OutQueue::NextGarbled(uint8_t original) {
  // A xorshift32 step with shifts 13, 17 and 5; the noise generator below uses the same step.
  garbleState_ ^= garbleState_ << 13;
  garbleState_ ^= garbleState_ >> 17;
  garbleState_ ^= garbleState_ << 5;
  // 0x80..0xFF: no packet type byte, so garbage never starts a packet.
  return static_cast<uint8_t>(0x80u | ((garbleState_ ^ original) & 0x7Fu));
}

uint8_t OutQueue::NextNoise() {
  noiseState_ ^= noiseState_ << 13;
  noiseState_ ^= noiseState_ >> 17;
  noiseState_ ^= noiseState_ << 5;
  // 0x09..0xFF: no packet type byte, so noise never starts a packet.
  return static_cast<uint8_t>(0x09u + (noiseState_ >> 8) % 247u);
}

}  // namespace sim
