#include "config/CalibrationRecord.h"

#include "link/ByteOrder.h"
#include "link/Packets.h"

namespace config {

using namespace calibration;

std::optional<CalibrationRecord> DecodeCalibrationRecord(std::span<const uint8_t> bytes) {
  if (bytes.size() != kLength) return std::nullopt;
  const uint8_t* p = bytes.data();
  CalibrationRecord r;
  r.Constant16 = kvlink::GetI16LE(p + kConstant16);
  r.Constant32 = kvlink::GetI32LE(p + kConstant32);
  for (int c = 0; c < kChannels; ++c) {
    r.Offsets[c] = kvlink::GetI16LE(p + kOffsets + 2 * c);
    r.Scales[c] = kvlink::GetI16LE(p + kScales + 2 * c);
  }
  r.Reserved = kvlink::GetI16LE(p + kReserved);
  return r;
}

void EncodeCalibrationRecord(const CalibrationRecord& r, std::span<uint8_t, kLength> bytes) {
  uint8_t* p = bytes.data();
  p[0] = p[1] = kvlink::kCalibrationPacket;
  kvlink::PutI16LE(p + kConstant16, r.Constant16);
  kvlink::PutI32LE(p + kConstant32, r.Constant32);
  for (int c = 0; c < kChannels; ++c) {
    kvlink::PutI16LE(p + kOffsets + 2 * c, r.Offsets[c]);
    kvlink::PutI16LE(p + kScales + 2 * c, r.Scales[c]);
  }
  kvlink::PutI16LE(p + kReserved, r.Reserved);
  kvlink::SealPacket(p, kLength);
}

}  // namespace config
