/*
 * Converts between the 58-byte hardware packet and a HardwareRecord, field by field at the
 * little-endian offsets the header sets out. Decoding is the inverse of encoding apart from the
 * marker and checksum, which it skips.
 */
#include "config/HardwareRecord.h"

#include "link/ByteOrder.h"
#include "link/Packets.h"

namespace config {

using namespace hardware;

std::optional<HardwareRecord> DecodeHardwareRecord(std::span<const uint8_t> bytes) {
  // Length is the only check, so a packet with a wrong marker or a bad checksum still decodes.
  if (bytes.size() != kLength) return std::nullopt;
  const uint8_t* p = bytes.data();
  HardwareRecord r;
  r.serialNumber = kvlink::GetI16LE(p + kSerialNumber);
  r.meterType = kvlink::GetI16LE(p + kMeterType);
  r.statusLed = kvlink::GetI16LE(p + kStatusLed);
  r.runStopSwitch = kvlink::GetI16LE(p + kRunStopSwitch);
  for (int i = 0; i < kReservedLength; ++i) r.reserved[i] = p[kReserved + i];
  kvlink::GetI16LEArray(p + kRelays, r.relays);
  return r;
}

void EncodeHardwareRecord(const HardwareRecord& r, std::span<uint8_t, kLength> bytes) {
  uint8_t* p = bytes.data();
  // Both marker bytes carry the packet type.
  p[0] = p[1] = kvlink::kHardwarePacket;
  kvlink::PutI16LE(p + kSerialNumber, r.serialNumber);
  kvlink::PutI16LE(p + kMeterType, r.meterType);
  kvlink::PutI16LE(p + kStatusLed, r.statusLed);
  kvlink::PutI16LE(p + kRunStopSwitch, r.runStopSwitch);
  for (int i = 0; i < kReservedLength; ++i) p[kReserved + i] = r.reserved[i];
  kvlink::PutI16LEArray(p + kRelays, r.relays);
  // Sealed last, so the checksum at offset 56 covers the marker and every field written above.
  kvlink::SealPacket(p, kLength);
}

}  // namespace config
