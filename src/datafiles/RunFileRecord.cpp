/*
 * Reads and writes the four-byte run file record header, all in little-endian order, and checks
 * its size and type ranges. Maps record types onto channels 0..8 and reads the time word and
 * ARCHIVE HEADER fields that the re-packers use.
 */
#include "datafiles/RunFileRecord.h"

#include "link/ByteOrder.h"

namespace datafiles {

using namespace runfile_offset;

std::optional<RunFileRecordHeader> DecodeRunFileRecordHeader(std::span<const uint8_t> bytes) {
  if (bytes.size() < kRunFileHeaderLength) return std::nullopt;
  return RunFileRecordHeader{kvlink::GetI16LE(bytes.data() + kSize),
                             kvlink::GetI16LE(bytes.data() + kType)};
}

void EncodeRunFileRecordHeader(std::span<uint8_t, kRunFileHeaderLength> out,
                               const RunFileRecordHeader& header) {
  kvlink::PutI16LE(out.data() + kSize, header.size);
  kvlink::PutI16LE(out.data() + kType, header.type);
}

// Example: size 0 or type 27 makes a header invalid.
bool IsValidRunFileRecordHeader(const RunFileRecordHeader& header) {
  return header.size >= 1 && header.size <= kMaxRunFileBody && header.type >= kFirstRunFileType &&
         header.type <= kLastRunFileType;
}

int MuxChannelOf(int type) {
  // Example: type 19 maps to channel 4, and type 13 to channel 8.
  if (type >= kArchiveMux1 && type <= kArchiveMux4) return type - kArchiveMux1;
  if (type >= kArchiveMux5 && type <= kArchiveMux8) return type - kArchiveMux5 + 4;
  if (type == kAnalogMux) return 8;
  return -1;
}

int MeterChannelOf(int type) {
  if (type >= kMeter1 && type <= kMeter4) return type - kMeter1;
  if (type >= kMeter5 && type <= kMeter8) return type - kMeter5 + 4;
  if (type == kAnalogMeter) return 8;
  return -1;
}

bool IsMuxRecordType(int type) {
  return MuxChannelOf(type) >= 0 || type == kArchiveTime;
}

uint32_t DecodeMuxTime(std::span<const uint8_t> body) {
  return kvlink::GetU32LE(body.data() + kMuxTime);
}

std::optional<ArchiveHeaderBody> DecodeArchiveHeaderBody(std::span<const uint8_t> bytes, int size) {
  if (bytes.size() < kArchiveHeaderBodyRead) return std::nullopt;
  ArchiveHeaderBody h;
  h.senderUnit = bytes[kHeaderSenderUnit];
  h.sequence = bytes[kHeaderSequence];
  h.time = kvlink::GetI32LE(bytes.data() + kHeaderTime);
  // The time unit depends only on the declared size: 7 gives 1, any other size 0.
  h.timeUnit = size == kTimedArchiveHeaderSize ? 1 : 0;
  return h;
}

}  // namespace datafiles
