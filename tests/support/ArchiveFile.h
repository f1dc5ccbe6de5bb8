// Archive files as the PC keeps them (records back to back, headers little-endian),
// built and read through the host's own archive record codec: for the tests of
// recording, replay and the PC-built records. The run-file builder's encoders stay
// independent of the codec; these are for tests whose subject is not the codec.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "monitor/ArchiveRecord.h"

namespace testsupport {

using Bytes = std::vector<uint8_t>;

// One record with its header little-endian: n and the nine counts follow from the
// channels, the other fields from `header`; the data back to back, then "####".
Bytes ArchivedRecord(monitor::ArchiveHeader header, const std::array<Bytes, 9>& channels);
// A record of `unit` whose channel 1 is `text`, time stamp 1000 + sequence.
Bytes ArchivedTextRecord(uint8_t unit, uint8_t sequence, const std::string& text);
// A record as the logger sent it (header big-endian) as an archive holds it.
Bytes ArchivedFromWire(Bytes record);
// The data packet the logger sends around a big-endian record: 08 08, the record,
// its checksum.
Bytes WirePacket(const Bytes& record);

// One record read back from an archive file.
struct ArchivedRecordView {
  monitor::ArchiveHeader header;
  std::array<Bytes, 9> channels;  // empty where a count gives no bytes
  Bytes bytes;                    // the record whole, as stored
};
// The file's whole records in order; `rest` (when given) gets the bytes after the last
// whole one. A record without its "####" trailer ends the reading.
std::vector<ArchivedRecordView> ReadArchive(const Bytes& file, Bytes* rest = nullptr);

class ArchiveFileBuilder {
 public:
  ArchiveFileBuilder& Record(const monitor::ArchiveHeader& header,
                             const std::array<Bytes, 9>& channels);
  ArchiveFileBuilder& Text(uint8_t unit, uint8_t sequence, const std::string& text);
  ArchiveFileBuilder& Wire(const Bytes& record);
  // Bytes as they stand: damaged records, a cut-off tail.
  ArchiveFileBuilder& Raw(const Bytes& bytes);

  const Bytes& bytes() const { return bytes_; }
  // Writes the file; false when it cannot.
  bool WriteTo(const std::string& path) const;

 private:
  Bytes bytes_;
};

// A whole file's bytes (empty when it cannot be read), and a file written whole.
Bytes ReadFileBytes(const std::string& path);
bool WriteFileBytes(const std::string& path, const Bytes& bytes);

}  // namespace testsupport
