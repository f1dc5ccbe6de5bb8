/*
 * Builds and parses archive files as the tests expect them. ArchivedRecord lays out a
 * little-endian header, then the nine channels back to back, then the "####" trailer. ReadArchive
 * walks a file record by record, splitting out each record's channels. ArchiveFileBuilder appends
 * records to one byte buffer and writes it out. WirePacket frames a record for the line, and
 * ArchivedFromWire converts a record's header back.
 */
#include "support/ArchiveFile.h"

#include <fstream>
#include <iterator>
#include <span>

#include "support/Packets.h"

namespace testsupport {

namespace {
constexpr char kTrailer[] = "####";
}

// Each header count is set from its channel's size, and n from the total. A record of channels
// "ab" and "c" gets counts 2, 1 and n = 3.
Bytes ArchivedRecord(monitor::ArchiveHeader header, const std::array<Bytes, 9>& channels) {
  Bytes data;
  for (size_t c = 0; c < channels.size(); ++c) {
    header.counts[c] = static_cast<int16_t>(channels[c].size());
    data.insert(data.end(), channels[c].begin(), channels[c].end());
  }
  header.n = static_cast<uint16_t>(data.size());
  Bytes r(monitor::kArchiveHeaderLength);
  monitor::WriteArchiveHeader(r, header, monitor::ByteOrder::Little);
  r.insert(r.end(), data.begin(), data.end());
  // The trailer ends every record; ReadArchive checks its last 4 bytes.
  r.insert(r.end(), kTrailer, kTrailer + monitor::kArchiveTrailerLength);
  return r;
}

Bytes ArchivedTextRecord(uint8_t unit, uint8_t sequence, const std::string& text) {
  monitor::ArchiveHeader h;
  h.senderUnit = unit;
  h.sequence = sequence;
  // The timestamp follows the sequence, so records differ; text goes in channel 0 only.
  h.timeStamp = 1000 + sequence;
  std::array<Bytes, 9> channels{};
  channels[0] = Bytes(text.begin(), text.end());
  return ArchivedRecord(h, channels);
}

Bytes ArchivedFromWire(Bytes record) {
  // A record shorter than a header is left as it is.
  if (record.size() >= monitor::kArchiveHeaderLength) monitor::SwapArchiveHeader(record);
  return record;
}

Bytes WirePacket(const Bytes& record) {
  // The record is framed as 8, 8 in front and 0, 0 behind, and Seal completes the packet.
  Bytes p = Concat({{8, 8}, record, {0, 0}});
  Seal(p);
  return p;
}

std::vector<ArchivedRecordView> ReadArchive(const Bytes& file, Bytes* rest) {
  std::vector<ArchivedRecordView> records;
  size_t at = 0;
  for (;;) {
    const std::span<const uint8_t> tail(file.data() + at, file.size() - at);
    const auto h = monitor::ReadArchiveHeader(tail, monitor::ByteOrder::Little);
    if (!h) break;
    // The whole record is n data bytes plus the fixed header and trailer overhead.
    const size_t length = h->n + monitor::kArchiveOverhead;
    // Parsing stops at a truncated record or a wrong trailer; whatever is left goes to rest.
    if (tail.size() < length ||
        !std::equal(kTrailer, kTrailer + 4, tail.begin() + static_cast<long>(length - 4)))
      break;
    ArchivedRecordView v;
    v.header = *h;
    v.bytes.assign(tail.begin(), tail.begin() + static_cast<long>(length));
    for (int c = 0; c < 9; ++c) {
      const auto span = monitor::ChannelBytes(*h, c);
      // A channel without a span stays empty.
      if (!span) continue;
      const auto* data = v.bytes.data() + monitor::archive_offset::kData + span->offset;
      v.channels[static_cast<size_t>(c)].assign(data, data + span->length);
    }
    records.push_back(std::move(v));
    at += length;
  }
  if (rest) rest->assign(file.begin() + static_cast<long>(at), file.end());
  return records;
}

ArchiveFileBuilder& ArchiveFileBuilder::Record(const monitor::ArchiveHeader& header,
                                               const std::array<Bytes, 9>& channels) {
  return Raw(ArchivedRecord(header, channels));
}

ArchiveFileBuilder& ArchiveFileBuilder::Text(uint8_t unit, uint8_t sequence,
                                             const std::string& text) {
  return Raw(ArchivedTextRecord(unit, sequence, text));
}

ArchiveFileBuilder& ArchiveFileBuilder::Wire(const Bytes& record) {
  return Raw(ArchivedFromWire(record));
}

ArchiveFileBuilder& ArchiveFileBuilder::Raw(const Bytes& bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

bool ArchiveFileBuilder::WriteTo(const std::string& path) const {
  return WriteFileBytes(path, bytes_);
}

Bytes ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives empty bytes.
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool WriteFileBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Returns false if the file could not be opened or the write failed.
  return static_cast<bool>(out);
}

}  // namespace testsupport
