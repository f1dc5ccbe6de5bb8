#include "datafiles/DirectoryEntryRecord.h"

#include "link/ByteOrder.h"

namespace datafiles {

namespace {

template <size_t N>
void ReadWords(const uint8_t* at, std::array<int16_t, N>& words) {
  for (size_t k = 0; k < N; ++k) words[k] = kvlink::GetI16LE(at + 2 * k);
}

}  // namespace

std::optional<DirectoryEntry> DecodeDirectoryEntry(std::span<const uint8_t> bytes) {
  if (bytes.size() != entry::kLength) return std::nullopt;
  const uint8_t* p = bytes.data();
  DirectoryEntry e;
  e.runNumber = kvlink::GetI16LE(p + entry::kRunNumber);
  e.mode = kvlink::GetI16LE(p + entry::kMode);
  ReadWords(p + entry::kPortTypes, e.portTypes);
  ReadWords(p + entry::kAnalogStates, e.analogStates);
  ReadWords(p + entry::kPumps, e.pumps);
  e.startTime = kvlink::GetI32LE(p + entry::kStartTime);
  e.size = kvlink::GetU32LE(p + entry::kSize);
  e.startMillivolts = kvlink::GetI16LE(p + entry::kStartMillivolts);
  e.endMillivolts = kvlink::GetI16LE(p + entry::kEndMillivolts);
  return e;
}

}  // namespace datafiles
