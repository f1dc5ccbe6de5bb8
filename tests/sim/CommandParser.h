// Finds what the host sends in its byte stream: its 12-byte command packets (02 02,
// the code twice, Arg32 and Arg16 little-endian, the byte-sum checksum), the
// fixed-length records it sends whole (type byte twice, the record, the checksum: the
// setup record, type 1, the calibration, hardware and test-port records, types 6, 7
// and 10) and its two stop texts. Anything else
// (noise, terminal lines, a record with a bad checksum) is skipped one byte at a time,
// so that what follows garbage is still found. A stray record head holds back what
// follows it until a record's length has arrived.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace sim {

struct ReceivedCommand {
  uint8_t code = 0;
  int32_t arg32 = 0;
  int16_t arg16 = 0;
  bool operator==(const ReceivedCommand&) const = default;
};

// The host's stop texts, written without a terminating zero: the first in place of
// the stop command on a 7E1 host link, the second after the stop command.
inline constexpr std::string_view kStopText7E1 = "    STOP7E1STOP7E1";
inline constexpr std::string_view kStopTextBreak = "    BREAKBREAKBREAK";

// One thing found in the host's stream.
struct HostItem {
  enum class Kind { kCommand, kRecord, kStopText };
  Kind kind = Kind::kCommand;
  ReceivedCommand command;     // kCommand
  std::vector<uint8_t> bytes;  // kRecord: the whole record, its type in bytes[0];
                               // kStopText: the text
  bool operator==(const HostItem&) const = default;
};

class CommandParser {
 public:
  // Appends the bytes and returns what they completed, in order. A partial packet at
  // the end is kept for the next call.
  std::vector<HostItem> Parse(std::span<const uint8_t> bytes);
  // The same, keeping only the command packets.
  std::vector<ReceivedCommand> Feed(std::span<const uint8_t> bytes);
  // Forgets a partial packet.
  void Reset() { pending_.clear(); }
  size_t Pending() const { return pending_.size(); }

 private:
  // False as soon as the bytes held so far cannot start anything the host sends.
  bool HeadPlausible() const;
  // The item when the bytes held are one whole; false when they are not (yet).
  bool TakeWhole(std::vector<HostItem>& out);
  // The length of what the bytes held start, once their head tells it; 0 before.
  size_t WholeLength() const;

  std::vector<uint8_t> pending_;  // never more than the longest item's length
};

// The total length of a record the host sends whole, by its type; 0 for others.
size_t HostRecordLength(uint8_t type);

}  // namespace sim
