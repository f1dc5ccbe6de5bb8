/*
 * Converts between CalibrationRecord and its 44-byte little-endian packet, using the offsets named
 * in the header. Decoding checks only the length, so a wrong marker or checksum still decodes.
 * Encoding writes the marker and every field first and calls SealPacket last, because the checksum
 * at bytes 42..43 covers bytes 0..41.
 */
#include "config/CalibrationRecord.h"

#include "link/ByteOrder.h"
#include "link/Packets.h"

namespace config {

using namespace calibration;

std::optional<CalibrationRecord> DecodeCalibrationRecord(std::span<const uint8_t> bytes) {
  if (bytes.size() != kLength) return std::nullopt;
  const uint8_t* p = bytes.data();
  CalibrationRecord r;
  r.constant16 = kvlink::GetI16LE(p + kConstant16);
  r.constant32 = kvlink::GetI32LE(p + kConstant32);
  kvlink::GetI16LEArray(p + kOffsets, r.offsets);
  kvlink::GetI16LEArray(p + kScales, r.scales);
  r.reserved = kvlink::GetI16LE(p + kReserved);
  return r;
}

void EncodeCalibrationRecord(const CalibrationRecord& r, std::span<uint8_t, kLength> bytes) {
  uint8_t* p = bytes.data();
  // Both marker bytes hold the packet type.
  p[0] = p[1] = kvlink::kCalibrationPacket;
  kvlink::PutI16LE(p + kConstant16, r.constant16);
  kvlink::PutI32LE(p + kConstant32, r.constant32);
  kvlink::PutI16LEArray(p + kOffsets, r.offsets);
  kvlink::PutI16LEArray(p + kScales, r.scales);
  kvlink::PutI16LE(p + kReserved, r.reserved);
  kvlink::SealPacket(p, kLength);
}

}  // namespace config
