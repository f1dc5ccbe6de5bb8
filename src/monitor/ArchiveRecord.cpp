/*
 * Converts the 28-byte archive header between raw bytes and ArchiveHeader in either byte order,
 * and checks a record's counts, trailer and channel positions. Reading and writing choose big- or
 * little-endian accessors field by field. SwapArchiveHeader instead reverses the multi-byte fields
 * in place.
 */
#include "monitor/ArchiveRecord.h"

#include <cstring>

#include "link/ByteOrder.h"

namespace monitor {

using namespace archive_offset;

std::optional<ArchiveHeader> ReadArchiveHeader(std::span<const uint8_t> record, ByteOrder order) {
  // Only the header length is checked; n is not compared with the record's size here.
  if (record.size() < kArchiveHeaderLength) return std::nullopt;
  const uint8_t* p = record.data();
  const bool big = order == ByteOrder::Big;
  ArchiveHeader h;
  h.format = p[kFormat];
  h.timeUnit = p[kTimeUnit];
  h.senderUnit = p[kSenderUnit];
  h.sequence = p[kSequence];
  h.n = big ? kvlink::GetU16BE(p + kDataLength) : kvlink::GetU16LE(p + kDataLength);
  h.timeStamp = big ? kvlink::GetI32BE(p + kTimeStamp) : kvlink::GetI32LE(p + kTimeStamp);
  for (size_t c = 0; c < kArchiveChannels; ++c) {
    const uint8_t* at = p + kChannelCounts + 2 * c;
    h.counts[c] = big ? kvlink::GetI16BE(at) : kvlink::GetI16LE(at);
  }
  return h;
}

void WriteArchiveHeader(std::span<uint8_t> record, const ArchiveHeader& h, ByteOrder order) {
  uint8_t* p = record.data();
  const bool big = order == ByteOrder::Big;
  p[kFormat] = h.format;
  p[kTimeUnit] = h.timeUnit;
  p[kSenderUnit] = h.senderUnit;
  p[kSequence] = h.sequence;
  auto put16 = [big](uint8_t* at, uint16_t v) {
    big ? kvlink::PutU16BE(at, v) : kvlink::PutU16LE(at, v);
  };
  put16(p + kDataLength, h.n);
  // The time stamp and counts are written through unsigned casts, so a negative value keeps its
  // two's-complement bits.
  const auto ts = static_cast<uint32_t>(h.timeStamp);
  big ? kvlink::PutU32BE(p + kTimeStamp, ts) : kvlink::PutU32LE(p + kTimeStamp, ts);
  for (size_t c = 0; c < kArchiveChannels; ++c)
    put16(p + kChannelCounts + 2 * c, static_cast<uint16_t>(h.counts[c]));
}

void SwapArchiveHeader(std::span<uint8_t> record) {
  uint8_t* p = record.data();
  kvlink::SwapArray16(1, p + kDataLength);
  kvlink::SwapArray16(kArchiveChannels, p + kChannelCounts);
  kvlink::SwapArray32(1, p + kTimeStamp);
}

// For example, counts 10, 0, 5 and six zeros with n 15 give true. Any negative count returns false
// at once.
bool CountsAddUp(std::span<const int16_t, kArchiveChannels> counts, int n) {
  int sum = 0;
  for (const int16_t count : counts) {
    if (count < 0) return false;
    sum += count;
  }
  return sum == n;
}

bool TrailerFollows(std::span<const uint8_t> record, size_t n) {
  return record.size() >= kData + n + kArchiveTrailerLength &&
         std::memcmp(record.data() + kData + n, kArchiveTrailer, kArchiveTrailerLength) == 0;
}

std::optional<ChannelSpan> ChannelBytes(const ArchiveHeader& h, int channel) {
  if (channel < 0 || channel >= static_cast<int>(kArchiveChannels)) return std::nullopt;
  size_t start = 0;
  for (int c = 0; c < channel; ++c) {
    if (h.counts[c] < 0) return std::nullopt;
    start += static_cast<size_t>(h.counts[c]);
  }
  const int16_t count = h.counts[channel];
  // For example, counts 10, 0, 5 with channel 2 give offset 10 and length 5 when n is at least 15.
  // Channel 1 gives nothing, since its count is 0. Counts after the channel are not examined.
  if (count <= 0 || start + static_cast<size_t>(count) > h.n) return std::nullopt;
  return ChannelSpan{start, static_cast<size_t>(count)};
}

}  // namespace monitor
