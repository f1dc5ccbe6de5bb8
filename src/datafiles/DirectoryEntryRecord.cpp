/*
 * Reads a directory entry field by field at the offsets in entry, all little-endian, with no check
 * of marker or checksum.
 */
#include "datafiles/DirectoryEntryRecord.h"

#include "link/ByteOrder.h"

namespace datafiles {

std::optional<DirectoryEntry> DecodeDirectoryEntry(std::span<const uint8_t> bytes) {
  // Any other length, short or long, yields nothing rather than a partial entry.
  if (bytes.size() != entry::kLength) return std::nullopt;
  const uint8_t* p = bytes.data();
  DirectoryEntry e;
  e.runNumber = kvlink::GetI16LE(p + entry::kRunNumber);
  e.mode = kvlink::GetI16LE(p + entry::kMode);
  // The arrays are read whole, entry 0 included, even though it is not interpreted.
  kvlink::GetI16LEArray(p + entry::kPortTypes, e.portTypes);
  kvlink::GetI16LEArray(p + entry::kAnalogStates, e.analogStates);
  kvlink::GetI16LEArray(p + entry::kPumps, e.pumps);
  e.startTime = kvlink::GetI32LE(p + entry::kStartTime);
  e.size = kvlink::GetU32LE(p + entry::kSize);
  e.startMillivolts = kvlink::GetI16LE(p + entry::kStartMillivolts);
  e.endMillivolts = kvlink::GetI16LE(p + entry::kEndMillivolts);
  return e;
}

}  // namespace datafiles
