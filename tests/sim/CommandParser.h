// Finds the host's 12-byte command packets in the byte stream it sends: 02 02, the
// code twice, Arg32 and Arg16 little-endian, the byte-sum checksum. Anything else
// (noise, plain texts, records the logger does not take yet) is skipped one byte at a
// time, so a packet that follows garbage is still found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace sim {

struct ReceivedCommand {
  uint8_t code = 0;
  int32_t arg32 = 0;
  int16_t arg16 = 0;
  bool operator==(const ReceivedCommand&) const = default;
};

class CommandParser {
 public:
  // Appends the bytes and returns the commands completed by them, in order. A
  // partial packet at the end is kept for the next call.
  std::vector<ReceivedCommand> Feed(std::span<const uint8_t> bytes);
  // Forgets a partial packet.
  void Reset() { pending_.clear(); }
  size_t Pending() const { return pending_.size(); }

 private:
  // False as soon as the bytes held so far cannot start a command packet.
  bool HeadPlausible() const;

  std::vector<uint8_t> pending_;  // never more than one packet's length
};

}  // namespace sim
