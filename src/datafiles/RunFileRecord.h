// The run file: the logger's records of one run, back to back from the first byte to
// the last, with no file header, trailer or checksum. Each record:
//
//   offset  width         field
//   0       i16 LE        body size s, valid 1..2080
//   2       i16 LE        record type t, valid 1..26
//   4       s             body
//
// Bodies with a time word (the mux records, ARCHIVETime) carry it little-endian at +0;
// the ARCHIVE HEADER body is sender unit, sequence and a little-endian time word, 6 or 7
// bytes; the ARCHIVE HXMUX body is a whole archive record with a big-endian header and
// the Summary body the big-endian run summary (RunSummaryRecord.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace datafiles {

namespace runfile_offset {
inline constexpr size_t kSize = 0;
inline constexpr size_t kType = 2;
inline constexpr size_t kBody = 4;
// Within a body.
inline constexpr size_t kMuxTime = 0;
inline constexpr size_t kMuxData = 4;
inline constexpr size_t kSenderUnitId = 1;
inline constexpr size_t kHeaderSenderUnit = 0;
inline constexpr size_t kHeaderSequence = 1;
inline constexpr size_t kHeaderTime = 2;
}  // namespace runfile_offset

inline constexpr size_t kRunFileHeaderLength = 4;
inline constexpr int kMaxRunFileBody = 2080;
// An ARCHIVE HEADER of this size marks its record's time stamp as counting 10 ms ticks.
inline constexpr int kTimedArchiveHeaderSize = 7;
// The bytes a header body is read from, whatever its size says.
inline constexpr size_t kArchiveHeaderBodyRead = 6;

// RunFileRecordType.
enum RunFileRecordType : int16_t {
  kMeter1 = 1,  // METER1 .. METER4: 1..4
  kMeter4 = 4,
  kArchiveMux1 = 5,  // ARCHIVEMUX 1 .. 4: 5..8
  kArchiveMux4 = 8,
  kBattery = 9,
  kTimeStamp = 10,
  kSummary = 11,
  kAnalogMeter = 12,  // ANALOG, as it stands
  kAnalogMux = 13,    // ANALOG with a time word
  kArchiveTime = 14,
  kMeter5 = 15,  // METER5 .. METER8: 15..18
  kMeter8 = 18,
  kArchiveMux5 = 19,  // ARCHIVEMUX 5 .. 8: 19..22
  kArchiveMux8 = 22,
  kArchiveHxMux = 23,
  kSenderUnitId = 24,
  kArchiveHeader = 25,
  kUnknownType = 26,
};
inline constexpr int kFirstRunFileType = 1;
inline constexpr int kLastRunFileType = 26;

struct RunFileRecordHeader {
  int16_t size = 0;
  int16_t type = 0;
  bool operator==(const RunFileRecordHeader&) const = default;
};

// The header at the start of `bytes`; nothing when fewer than four bytes are given.
std::optional<RunFileRecordHeader> DecodeRunFileRecordHeader(std::span<const uint8_t> bytes);
void EncodeRunFileRecordHeader(std::span<uint8_t, kRunFileHeaderLength> out,
                               const RunFileRecordHeader& header);
// Size 1..2080 and type 1..26.
bool IsValidRunFileRecordHeader(const RunFileRecordHeader& header);

// The channel 0..8 of a record type: ports 1..8, then the analog channel; -1 for none.
int MuxChannelOf(int type);    // ARCHIVEMUX 1..8 and ANALOG of type 13
int MeterChannelOf(int type);  // METER1..8 and ANALOG of type 12
// Types whose records go to the mux re-packer: the mux channels and ARCHIVETime.
bool IsMuxRecordType(int type);

// The little-endian time word at the start of a mux or ARCHIVETime body (which holds
// at least four bytes).
uint32_t DecodeMuxTime(std::span<const uint8_t> body);

// The fields of an ARCHIVE HEADER body: read from its first six bytes, `size` the size
// its record declares.
struct ArchiveHeaderBody {
  uint8_t senderUnit = 0;
  uint8_t sequence = 0;
  int32_t time = 0;
  uint8_t timeUnit = 0;  // 1 for a 7-byte header
};
std::optional<ArchiveHeaderBody> DecodeArchiveHeaderBody(std::span<const uint8_t> bytes, int size);

}  // namespace datafiles
