// Any bytes through the setup record's decode: exactly 192 bytes are a record, and
// encoding what was decoded gives the same bytes back, apart from the marker and the
// checksum, which the encode writes afresh (the same, for a sealed record).
#include <cstdlib>
#include <cstring>

#include "config/SetupRecord.h"
#include "link/Packets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto record = config::DecodeSetupRecord({data, size});
  if (record.has_value() != (size == config::setup::kRecordLength)) abort();
  if (!record) return 0;

  const config::SetupBytes bytes = config::EncodeSetupRecord(*record);
  if (bytes[0] != kvlink::kSetupPacket || bytes[1] != kvlink::kSetupPacket) abort();
  if (!kvlink::PacketChecksumOk(bytes.data(), bytes.size())) abort();
  const size_t body = bytes.size() - 4;  // between the marker and the checksum
  if (std::memcmp(bytes.data() + 2, data + 2, body) != 0) abort();
  const bool sealed = data[0] == kvlink::kSetupPacket && data[1] == kvlink::kSetupPacket &&
                      kvlink::PacketChecksumOk(data, size);
  if (sealed && std::memcmp(bytes.data(), data, size) != 0) abort();

  // And the record read back from its encoding is the record, but for what the encode
  // wrote afresh.
  config::SetupRecord again = *config::DecodeSetupRecord(bytes);
  again.marker = record->marker;
  again.checksum = record->checksum;
  if (!(again == *record)) abort();
  return 0;
}
