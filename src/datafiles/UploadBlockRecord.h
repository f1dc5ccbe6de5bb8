// One block of a run file as the logger sends it during an upload, and its decode.
// No toolkit and no forms here.
//
// UploadBlock, 1036 bytes, little-endian:
//    0  2  marker 04 04
//    2  2  block number (u16), echoed in the acknowledgement
//    4  2  (not interpreted)
//    6  2  byte count (i16): 1..1026 data bytes; 0 end of file; negative no data
//    8  1026  data
// 1034  2  Checksum16 of bytes 0..1033
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace datafiles {

namespace block {
constexpr int kBlockNumber = 2;
constexpr int kCount = 6;
constexpr int kData = 8;
constexpr int kDataRoom = 1026;
constexpr int kLength = 1036;
}  // namespace block

struct UploadBlock {
  uint16_t blockNumber = 0;
  int16_t count = 0;
  // All 1026 data bytes, a view into the decoded bytes; the first `count` are valid
  // when count is 1..1026.
  std::span<const uint8_t> data;
  // The count names data the block holds; a count beyond the data room is taken as a
  // block without data, like a negative one.
  bool HasData() const { return count > 0 && count <= block::kDataRoom; }
  bool IsEnd() const { return count == 0; }
};

// Nothing when `bytes` is not one whole block; the checksum is the receive step's.
std::optional<UploadBlock> DecodeUploadBlock(std::span<const uint8_t> bytes);

}  // namespace datafiles
