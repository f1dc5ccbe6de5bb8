/*
 * Parse appends each incoming byte to pending_, which is kept across calls, and after every byte
 * drops leading bytes one at a time while HeadPlausible says they cannot begin a command packet, a
 * host record or a stop text. Once WholeLength knows the item's length and that many bytes are
 * held, TakeWhole turns them into a HostItem and empties pending_. A failed checksum drops only
 * the first byte, so a real packet hidden inside is still found. Feed runs Parse and keeps only
 * the commands.
 */
#include "sim/CommandParser.h"

#include <algorithm>

#include "sim/SimEncoder.h"
#include "sim/SimFactory.h"

namespace sim {

namespace {

constexpr uint8_t kTypeCommand = 0x02;
constexpr std::string_view kStopTexts[] = {kStopText7E1, kStopTextBreak};

// True when the held bytes equal the text's first characters; held bytes longer than the text
// never match.
bool IsPrefixOf(std::span<const uint8_t> held, std::string_view text) {
  return held.size() <= text.size() &&
         std::equal(held.begin(), held.end(), text.begin(),
                    [](uint8_t b, char c) { return b == static_cast<uint8_t>(c); });
}

}  // namespace

// A result of 0 also means "not a record type", which the other methods use to tell heads apart.
size_t HostRecordLength(uint8_t type) {
  switch (type) {
    case kTypeSetup:
      return kSetupPacketLength;
    case kTypeCalibration:
      return kCalibrationPacketLength;
    case kTypeHardware:
      return kHardwarePacketLength;
    case kTypeTestPort:
      return kTestPortPacketLength;
    default:
      return 0;
  }
}

bool CommandParser::HeadPlausible() const {
  const size_t n = pending_.size();
  if (n == 0) return true;
  const uint8_t head = pending_[0];
  if (head == kTypeCommand || HostRecordLength(head) > 0) {
    // A command or record head must repeat in the second byte, and a command's code must repeat in
    // the fourth byte: 02 02 A6 A7 is rejected as soon as four bytes are held.
    if (n >= 2 && pending_[1] != head) return false;
    if (head == kTypeCommand && n >= 4 && pending_[2] != pending_[3]) return false;
    return true;
  }
  // Any other head stays plausible only while the held bytes could still grow into a stop text.
  return std::any_of(std::begin(kStopTexts), std::end(kStopTexts),
                     [this](std::string_view text) { return IsPrefixOf(pending_, text); });
}

size_t CommandParser::WholeLength() const {
  const uint8_t head = pending_[0];
  if (head == kTypeCommand) return kCommandPacketLength;
  if (const size_t length = HostRecordLength(head)) return length;
  // A stop text's length is returned only once the held bytes equal it exactly; a mere prefix
  // gives 0, so Parse waits for more bytes.
  for (std::string_view text : kStopTexts)
    if (pending_.size() == text.size() && IsPrefixOf(pending_, text)) return text.size();
  return 0;
}

bool CommandParser::TakeWhole(std::vector<HostItem>& out) {
  HostItem item;
  const uint8_t head = pending_[0];
  if (head == kTypeCommand) {
    // On a bad checksum pending_ is left as it is; Parse then drops its first byte.
    if (!ChecksumOk(pending_)) return false;
    // The kind keeps its default, kCommand; Arg32 starts at offset 4 and Arg16 at offset 8, both
    // little-endian.
    item.command.code = pending_[2];
    item.command.arg32 = static_cast<int32_t>(GetU32(pending_, 4));
    item.command.arg16 = static_cast<int16_t>(GetU16(pending_, 8));
  } else if (HostRecordLength(head) > 0) {
    if (!ChecksumOk(pending_)) return false;
    item.kind = HostItem::Kind::kRecord;
    item.bytes = pending_;
  } else {
    item.kind = HostItem::Kind::kStopText;
    item.bytes = pending_;
  }
  out.push_back(std::move(item));
  pending_.clear();
  return true;
}

std::vector<HostItem> CommandParser::Parse(std::span<const uint8_t> bytes) {
  std::vector<HostItem> out;
  for (uint8_t b : bytes) {
    pending_.push_back(b);
    // Drop leading bytes until what is held could still be the start of something.
    while (!pending_.empty()) {
      if (!HeadPlausible()) {
        pending_.erase(pending_.begin());
        continue;
      }
      const size_t whole = WholeLength();
      // A length of 0 means the head does not yet tell the length, so more bytes are needed.
      if (whole == 0 || pending_.size() < whole) break;
      // Success empties pending_, so there is nothing left to scan.
      if (TakeWhole(out)) break;
      // After a bad checksum the rest is scanned again from the next byte.
      pending_.erase(pending_.begin());
    }
  }
  return out;
}

std::vector<ReceivedCommand> CommandParser::Feed(std::span<const uint8_t> bytes) {
  std::vector<ReceivedCommand> commands;
  for (const HostItem& item : Parse(bytes))
    if (item.kind == HostItem::Kind::kCommand) commands.push_back(item.command);
  return commands;
}

}  // namespace sim
