// The simulated logger's outgoing line: a queue of packets that leave no faster than
// the baud allows (ten bits a byte, against the simulator's clock), with the faults
// that are applied as a packet is queued (noise before it, a wrong checksum, pieces
// with silence between them) and the garbling a host at another speed would see.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace sim {

struct Faults {
  int noiseBytes = 0;         // bytes of noise before every packet (never 01..08)
  bool badChecksums = false;  // every packet's checksum is off by one
  int splitPieces = 1;        // every packet leaves in this many writes ...
  int splitGapMs = 0;         // ... with this long a silence between them
  bool silent = false;        // sends nothing at all; still listens and obeys
};

struct SimStats {
  uint64_t bytesWritten = 0;    // to the pty, garbled ones and noise included
  uint64_t writeCalls = 0;      // successful write(2) calls
  uint64_t packetsSent = 0;     // packets whose last byte went out
  uint64_t packetsDropped = 0;  // refused: silent, hung up, or queue full
  uint64_t garbledBytes = 0;    // sent while the host's speed differed
};

class OutQueue {
 public:
  // More than this waiting means the host has stopped reading; newer packets are
  // refused rather than piling up without bound.
  static constexpr size_t kMaxQueuedBytes = 1u << 20;

  OutQueue(int baud, int64_t nowUs);
  // The line's speed from the next byte on.
  void SetBaud(int baud);

  // Queues a whole packet (checksum in place) to leave not before `readyUs`. False
  // when refused because the queue is full.
  bool Push(std::vector<uint8_t> packet, int64_t readyUs, const Faults& faults, bool isStatus);
  // Writes to `fd` what the line has carried by `nowUs`; garbled in place of every
  // byte when `garble`. Never waits: what the descriptor does not take stays queued.
  void WriteDue(int fd, int64_t nowUs, bool garble, SimStats* stats);
  // Drops everything queued; the line is idle from `nowUs`.
  void Clear(int64_t nowUs);

  // A status record is queued and none of it has left yet.
  bool StatusWaiting() const;
  size_t Bytes() const { return bytes_; }

 private:
  struct Chunk {
    std::vector<uint8_t> bytes;
    size_t sent = 0;
    int64_t readyUs = 0;  // not before this time
    int64_t gapUs = 0;    // silence after the previous chunk's last byte
    bool started = false;
    int64_t startUs = 0;
    bool endsPacket = false;
    bool statusHead = false;  // first piece of a status record
  };

  uint8_t NextGarbled(uint8_t original);
  uint8_t NextNoise();

  int64_t byteUs_;  // wire time of one byte, rounded up
  std::deque<Chunk> queue_;
  size_t bytes_ = 0;
  int64_t wireFreeUs_;  // when the last byte written has left the wire
  uint32_t garbleState_ = 0x2545F491u;
  uint32_t noiseState_ = 0x9E3779B9u;
};

}  // namespace sim
