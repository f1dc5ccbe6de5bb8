// The archive record: one block of up to nine channels of instrument bytes from one
// sender unit. It is the unit of live data (inside a type-8 data packet), of the PC's
// archive files, of PC-built records and of the archive records inside run files.
//
//   offset  width            field
//   0       u8               format (1 in records the host builds)
//   1       u8               time unit (1: the time stamp counts 10 ms ticks)
//   2       u8               sender unit (logger ID; 0 is the time unit)
//   3       u8               sequence, modulo 256 per sender unit
//   4       u16              n, the data bytes; 0 is an empty keep-alive
//   6       i32              time stamp at the sender
//   10      9 x i16          channel counts: ports 1..8, then channel 9
//   28      n                the channels' bytes back to back, in channel order
//   28 + n  4                "####"
//
// n, the time stamp and the counts are big-endian as the logger sends them and
// little-endian in the PC's archive files; bytes 0..3, the data and the trailer are
// never converted.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace monitor {

namespace archive_offset {
inline constexpr size_t kFormat = 0;
inline constexpr size_t kTimeUnit = 1;
inline constexpr size_t kSenderUnit = 2;
inline constexpr size_t kSequence = 3;
inline constexpr size_t kDataLength = 4;
inline constexpr size_t kTimeStamp = 6;
inline constexpr size_t kChannelCounts = 10;
inline constexpr size_t kData = 28;
}  // namespace archive_offset

inline constexpr size_t kArchiveChannels = 9;
inline constexpr size_t kArchiveHeaderLength = 28;
inline constexpr size_t kArchiveTrailerLength = 4;
// Header and trailer around the n data bytes.
inline constexpr size_t kArchiveOverhead = kArchiveHeaderLength + kArchiveTrailerLength;
// The most data bytes the logger link takes in one record.
inline constexpr size_t kMaxArchiveData = 4096;
// What stands after the data.
inline constexpr char kArchiveTrailer[kArchiveTrailerLength + 1] = "####";

enum class ByteOrder { Big, Little };

struct ArchiveHeader {
  uint8_t format = 0;
  uint8_t timeUnit = 0;
  uint8_t senderUnit = 0;
  uint8_t sequence = 0;
  uint16_t n = 0;
  int32_t timeStamp = 0;
  std::array<int16_t, kArchiveChannels> counts{};
  bool operator==(const ArchiveHeader&) const = default;
};

// The header of `record` read in `order`; nothing when it is shorter than a header.
std::optional<ArchiveHeader> ReadArchiveHeader(std::span<const uint8_t> record, ByteOrder order);
// Writes `header` into the first 28 bytes of `record` (which must hold them) in `order`.
void WriteArchiveHeader(std::span<uint8_t> record, const ArchiveHeader& header, ByteOrder order);
// Reverses the byte order of n, the time stamp and the nine counts in place; the same
// call converts either way. `record` must hold a whole header.
void SwapArchiveHeader(std::span<uint8_t> record);

// True when no count is negative and together they are the `n` data bytes.
bool CountsAddUp(std::span<const int16_t, kArchiveChannels> counts, int n);
// True when "####" follows the `n` data bytes of `record`, which must hold them.
bool TrailerFollows(std::span<const uint8_t> record, size_t n);

// Where channel c (0..8) lies in the n data bytes: its offset from the start of the data
// and its length. Nothing when its count is not positive, when a count before it is
// negative, or when its bytes do not lie wholly within the n data bytes.
struct ChannelSpan {
  size_t offset = 0;
  size_t length = 0;
};
std::optional<ChannelSpan> ChannelBytes(const ArchiveHeader& header, int channel);

}  // namespace monitor
