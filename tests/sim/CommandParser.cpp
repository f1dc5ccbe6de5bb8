#include "sim/CommandParser.h"

#include "sim/SimEncoder.h"

namespace sim {

bool CommandParser::HeadPlausible() const {
  const size_t n = pending_.size();
  if (n >= 1 && pending_[0] != 0x02) return false;
  if (n >= 2 && pending_[1] != 0x02) return false;
  if (n >= 4 && pending_[2] != pending_[3]) return false;
  return true;
}

std::vector<ReceivedCommand> CommandParser::Feed(std::span<const uint8_t> bytes) {
  std::vector<ReceivedCommand> out;
  for (uint8_t b : bytes) {
    pending_.push_back(b);
    // Drop leading bytes until what is held could still be the start of a packet.
    while (!pending_.empty()) {
      if (!HeadPlausible()) {
        pending_.erase(pending_.begin());
        continue;
      }
      if (pending_.size() < kCommandPacketLength) break;
      if (ChecksumOk(pending_)) {
        ReceivedCommand c;
        c.code = pending_[2];
        c.arg32 = static_cast<int32_t>(GetU32(pending_, 4));
        c.arg16 = static_cast<int16_t>(GetU16(pending_, 8));
        out.push_back(c);
        pending_.clear();
        break;
      }
      pending_.erase(pending_.begin());
    }
  }
  return out;
}

}  // namespace sim
