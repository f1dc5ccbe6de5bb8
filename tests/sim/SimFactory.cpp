/*
 * Supplies the simulated logger's default hardware and calibration fields and converts them to and
 * from fixed-length little-endian packets. Encoders write into a zero-filled buffer of the
 * packet's length and call FramePacket last, so the checksum covers every field; decoders start
 * from the default fields and overwrite each one from the packet.
 */
#include "sim/SimFactory.h"

#include "sim/SimEncoder.h"

namespace sim {

HardwareFields::HardwareFields() {
  serialNumber = 1;
  meterType = 2;  // HX-3
  statusLed = 1;
  runStopSwitch = 2;
  reserved = {0x5A, 0xA5, 0x01, 0x80};
  // Serial ports on relays 1..8, analog inputs self powered, pumps on relays 5..8.
  for (int port = 1; port <= 8; ++port) relays[port] = static_cast<int16_t>(port);
  // Entries 0 and 9 keep the zero from the member initializer; k - 12 maps entries 17..20 to 5..8.
  for (int k = 10; k <= 16; ++k) relays[k] = 9;
  for (int k = 17; k <= 20; ++k) relays[k] = static_cast<int16_t>(k - 12);
}

CalibrationFields::CalibrationFields() {
  word2 = 15;
  word4 = 1;
  for (int c = 0; c < 8; ++c) {
    offsets[c] = static_cast<int16_t>(210 + c);
    // Offsets run 210..217; scales are 801 for channel 0 and 5301..5307 for the rest.
    scales[c] = static_cast<int16_t>(c == 0 ? 801 : 5300 + c);
  }
}

std::vector<uint8_t> EncodeHardware(const HardwareFields& f) {
  std::vector<uint8_t> p(kHardwarePacketLength);
  PutI16(p, 2, f.serialNumber);
  PutI16(p, 4, f.meterType);
  PutI16(p, 6, f.statusLed);
  PutI16(p, 8, f.runStopSwitch);
  for (size_t i = 0; i < f.reserved.size(); ++i) PutU8(p, 10 + i, f.reserved[i]);
  // 21 relays of two bytes fill 14..55, leaving 56 and 57 for the checksum of the 58-byte packet.
  for (size_t i = 0; i < f.relays.size(); ++i) PutI16(p, 14 + 2 * i, f.relays[i]);
  FramePacket(p, kTypeHardware);
  return p;
}

HardwareFields DecodeHardware(std::span<const uint8_t> p) {
  HardwareFields f;
  f.serialNumber = static_cast<int16_t>(GetU16(p, 2));
  f.meterType = static_cast<int16_t>(GetU16(p, 4));
  f.statusLed = static_cast<int16_t>(GetU16(p, 6));
  f.runStopSwitch = static_cast<int16_t>(GetU16(p, 8));
  for (size_t i = 0; i < f.reserved.size(); ++i) f.reserved[i] = p[10 + i];
  for (size_t i = 0; i < f.relays.size(); ++i)
    f.relays[i] = static_cast<int16_t>(GetU16(p, 14 + 2 * i));
  return f;
}

std::vector<uint8_t> EncodeCalibration(const CalibrationFields& f) {
  std::vector<uint8_t> p(kCalibrationPacketLength);
  PutI16(p, 2, f.word2);
  PutI32(p, 4, f.word4);
  for (size_t c = 0; c < 8; ++c) {
    PutI16(p, 8 + 2 * c, f.offsets[c]);
    PutI16(p, 24 + 2 * c, f.scales[c]);
  }
  // reserved ends at 41; the checksum takes 42 and 43.
  PutI16(p, 40, f.reserved);
  FramePacket(p, kTypeCalibration);
  return p;
}

CalibrationFields DecodeCalibration(std::span<const uint8_t> p) {
  CalibrationFields f;
  f.word2 = static_cast<int16_t>(GetU16(p, 2));
  f.word4 = static_cast<int32_t>(GetU32(p, 4));
  for (size_t c = 0; c < 8; ++c) {
    f.offsets[c] = static_cast<int16_t>(GetU16(p, 8 + 2 * c));
    f.scales[c] = static_cast<int16_t>(GetU16(p, 24 + 2 * c));
  }
  f.reserved = static_cast<int16_t>(GetU16(p, 40));
  return f;
}

}  // namespace sim
