/*
 * Decodes one received upload block into its number, its byte count and a view of its data room;
 * any length but 1036 bytes yields nothing.
 */
#include "datafiles/UploadBlockRecord.h"

#include "link/ByteOrder.h"

namespace datafiles {

std::optional<UploadBlock> DecodeUploadBlock(std::span<const uint8_t> bytes) {
  if (bytes.size() != block::kLength) return std::nullopt;
  UploadBlock b;
  b.blockNumber = kvlink::GetU16LE(bytes.data() + block::kBlockNumber);
  b.count = kvlink::GetI16LE(bytes.data() + block::kCount);
  b.data = bytes.subspan(block::kData, block::kDataRoom);
  return b;
}

}  // namespace datafiles
