/*
 * Converts between the 192-byte setup packet and the SetupRecord struct, field by field, at the
 * offsets in config::setup. Decoding checks only the length, reads every field little-endian and
 * copies the spare bytes unchanged, so encoding a decoded record gives them back. Encoding starts
 * from a zeroed buffer and writes the fixed marker in place of record.marker. SealPacket then
 * fills the last two bytes, so the struct's marker and checksum fields never reach the output.
 */
#include "config/SetupRecord.h"

#include <algorithm>

#include "link/ByteOrder.h"

namespace config {

namespace {

// Spare fields are raw bytes with no byte order; N comes from the array's size, so exactly that
// many bytes are copied.
template <size_t N>
void GetSpare(const uint8_t* p, std::array<uint8_t, N>& out) {
  std::copy_n(p, N, out.begin());
}

template <size_t N>
void PutSpare(uint8_t* p, const std::array<uint8_t, N>& in) {
  std::copy_n(in.begin(), N, p);
}

}  // namespace

std::optional<SetupRecord> DecodeSetupRecord(std::span<const uint8_t> bytes) {
  // Only the length is checked; marker and checksum are taken as read, not verified.
  if (bytes.size() != setup::kRecordLength) return std::nullopt;
  using namespace setup;
  const uint8_t* p = bytes.data();
  SetupRecord r;
  r.marker = kvlink::GetU16LE(p + kMarker);
  r.mode = kvlink::GetI16LE(p + kMode);
  GetSpare(p + kSpare4, r.spare4);
  r.oncePerHourMask = kvlink::GetU32LE(p + kOncePerHourMask);
  r.delaySeconds = kvlink::GetI32LE(p + kDelaySeconds);
  r.preFlushSeconds = kvlink::GetI32LE(p + kPreFlushSeconds);
  r.warmupSeconds = kvlink::GetI32LE(p + kWarmupSeconds);
  r.flushSeconds = kvlink::GetI32LE(p + kFlushSeconds);
  r.sampleSeconds = kvlink::GetI32LE(p + kSampleSeconds);
  r.intervalSeconds = kvlink::GetI32LE(p + kIntervalSeconds);
  // Each array helper fills its whole array, so the array's size fixes the span read: 9 ports of 4
  // bytes cover 36..71, and portType begins at 72.
  kvlink::GetI32LEArray(p + kBaud, r.baud);
  kvlink::GetI16LEArray(p + kPortType, r.portType);
  kvlink::GetI16LEArray(p + kDataBits, r.dataBits);
  kvlink::GetI16LEArray(p + kParity, r.parity);
  kvlink::GetI16LEArray(p + kCutOff, r.cutOff);
  kvlink::GetI16LEArray(p + kAnalogState, r.analogState);
  kvlink::GetI16LEArray(p + kPumpState, r.pumpState);
  GetSpare(p + kSpare168, r.spare168);
  r.analogRateHz = kvlink::GetI16LE(p + kAnalogRateHz);
  r.outputFormat = kvlink::GetI16LE(p + kOutputFormat);
  r.fileFormat = kvlink::GetI16LE(p + kFileFormat);
  GetSpare(p + kSpare176, r.spare176);
  r.autoStart = kvlink::GetI16LE(p + kAutoStart);
  GetSpare(p + kSpare182, r.spare182);
  r.timeSource = kvlink::GetI16LE(p + kTimeSource);
  GetSpare(p + kSpare188, r.spare188);
  r.checksum = kvlink::GetU16LE(p + kChecksum);
  return r;
}

SetupBytes EncodeSetupRecord(const SetupRecord& r) {
  using namespace setup;
  SetupBytes bytes{};
  uint8_t* p = bytes.data();
  // Both marker bytes are always kSetupPacket, whatever r.marker holds, so a decoded record with
  // another marker does not come back equal.
  p[kMarker] = kvlink::kSetupPacket;
  p[kMarker + 1] = kvlink::kSetupPacket;
  kvlink::PutI16LE(p + kMode, r.mode);
  PutSpare(p + kSpare4, r.spare4);
  kvlink::PutU32LE(p + kOncePerHourMask, r.oncePerHourMask);
  kvlink::PutI32LE(p + kDelaySeconds, r.delaySeconds);
  kvlink::PutI32LE(p + kPreFlushSeconds, r.preFlushSeconds);
  kvlink::PutI32LE(p + kWarmupSeconds, r.warmupSeconds);
  kvlink::PutI32LE(p + kFlushSeconds, r.flushSeconds);
  kvlink::PutI32LE(p + kSampleSeconds, r.sampleSeconds);
  kvlink::PutI32LE(p + kIntervalSeconds, r.intervalSeconds);
  kvlink::PutI32LEArray(p + kBaud, r.baud);
  kvlink::PutI16LEArray(p + kPortType, r.portType);
  kvlink::PutI16LEArray(p + kDataBits, r.dataBits);
  kvlink::PutI16LEArray(p + kParity, r.parity);
  kvlink::PutI16LEArray(p + kCutOff, r.cutOff);
  kvlink::PutI16LEArray(p + kAnalogState, r.analogState);
  kvlink::PutI16LEArray(p + kPumpState, r.pumpState);
  PutSpare(p + kSpare168, r.spare168);
  kvlink::PutI16LE(p + kAnalogRateHz, r.analogRateHz);
  kvlink::PutI16LE(p + kOutputFormat, r.outputFormat);
  kvlink::PutI16LE(p + kFileFormat, r.fileFormat);
  PutSpare(p + kSpare176, r.spare176);
  kvlink::PutI16LE(p + kAutoStart, r.autoStart);
  PutSpare(p + kSpare182, r.spare182);
  kvlink::PutI16LE(p + kTimeSource, r.timeSource);
  PutSpare(p + kSpare188, r.spare188);
  // This must come last, after every other byte is written, because the checksum covers bytes
  // 0..189 as they stand.
  kvlink::SealPacket(p, bytes.size());
  return bytes;
}

}  // namespace config
