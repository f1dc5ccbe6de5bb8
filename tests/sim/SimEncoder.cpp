/*
 * Writes the simulated logger's packets as little-endian fields into zero-filled buffers of fixed
 * length, and reads setup records back. The Put and Get helpers check each field against the
 * buffer through CheckRoom, so a field past the end throws std::out_of_range. Each Encode function
 * writes its fields first and calls FramePacket last, because the stored checksum covers the
 * marker and every field byte. DecodeSetup reads the offsets EncodeSetup writes, so a setup record
 * round-trips field for field.
 */
#include "sim/SimEncoder.h"

#include <algorithm>
#include <stdexcept>

namespace sim {

namespace {

// Tests the room left after offset rather than computing offset + width, so a huge offset cannot
// wrap the sum past the check. Example: a 12-byte buffer with offset 11 and width 2 has 1 byte
// left and throws.
void CheckRoom(std::span<const uint8_t> buf, size_t offset, size_t width) {
  if (offset > buf.size() || buf.size() - offset < width)
    throw std::out_of_range("sim encoder: field outside the packet");
}

}  // namespace

void PutU8(std::span<uint8_t> out, size_t offset, uint8_t value) {
  CheckRoom(out, offset, 1);
  out[offset] = value;
}

// Low byte first: 0x0B0A is written as 0A, then 0B.
void PutU16(std::span<uint8_t> out, size_t offset, uint16_t value) {
  CheckRoom(out, offset, 2);
  out[offset] = static_cast<uint8_t>(value & 0xFF);
  out[offset + 1] = static_cast<uint8_t>(value >> 8);
}

// The conversion to unsigned keeps the two's-complement bits, so -1 becomes 0xFFFF and is written
// FF FF.
void PutI16(std::span<uint8_t> out, size_t offset, int16_t value) {
  PutU16(out, offset, static_cast<uint16_t>(value));
}

void PutU32(std::span<uint8_t> out, size_t offset, uint32_t value) {
  CheckRoom(out, offset, 4);
  for (size_t i = 0; i < 4; ++i) out[offset + i] = static_cast<uint8_t>((value >> (8 * i)) & 0xFF);
}

void PutI32(std::span<uint8_t> out, size_t offset, int32_t value) {
  PutU32(out, offset, static_cast<uint32_t>(value));
}

uint16_t GetU16(std::span<const uint8_t> in, size_t offset) {
  CheckRoom(in, offset, 2);
  return static_cast<uint16_t>(in[offset] | (in[offset + 1] << 8));
}

uint32_t GetU32(std::span<const uint8_t> in, size_t offset) {
  CheckRoom(in, offset, 4);
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(in[offset + i]) << (8 * i);
  return v;
}

// The sum wraps modulo 65536: 1034 bytes of 0xFF add to 263670, which leaves 0x05F6. An empty span
// gives 0.
uint16_t Checksum16(std::span<const uint8_t> bytes) {
  uint16_t sum = 0;
  for (uint8_t b : bytes) sum = static_cast<uint16_t>(sum + b);
  return sum;
}

// The marker is written before the sum is taken, so the checksum covers it. The minimum of 4 keeps
// the two marker bytes and the two checksum bytes apart; at 3 bytes the checksum would overwrite
// the second marker byte.
void FramePacket(std::span<uint8_t> packet, uint8_t type) {
  if (packet.size() < 4) throw std::out_of_range("sim encoder: packet too short to frame");
  packet[0] = type;
  packet[1] = type;
  const size_t n = packet.size() - 2;
  PutU16(packet, n, Checksum16(packet.first(n)));
}

bool ChecksumOk(std::span<const uint8_t> packet) {
  // A packet of exactly two bytes passes only when both are zero, the sum of no bytes.
  if (packet.size() < 2) return false;
  const size_t n = packet.size() - 2;
  return Checksum16(packet.first(n)) == GetU16(packet, n);
}

// Each part is masked to its width before shifting, so an oversized part is cut instead of
// spilling into its neighbour. Example: 7, 9, 6, 1, 23 gives 0x70000000 | 0x00900000 | 0x00060000
// | 0x100 | 0x17 = 0x70960117.
uint32_t FirmwareWord(unsigned major, unsigned minor, unsigned month, unsigned day, unsigned year) {
  return ((major & 0xFu) << 28) | ((minor & 0xFFu) << 20) | ((month & 0xFu) << 16) |
         ((day & 0xFFu) << 8) | (year & 0xFFu);
}

unsigned FirmwareMajor(uint32_t word) {
  return (word >> 28) & 0xFu;
}
unsigned FirmwareMinor(uint32_t word) {
  return (word >> 20) & 0xFFu;
}

std::vector<uint8_t> EncodeStatus(const StatusFields& f) {
  namespace o = status_offset;
  std::vector<uint8_t> p(kStatusPacketLength, 0);
  std::span<uint8_t> s(p);
  PutU16(s, o::kWord2, f.word2);
  PutI16(s, o::kState, f.state);
  PutI16(s, o::kRunNumber, f.runNumber);
  PutI32(s, o::kLoggerClock, f.loggerClock);
  PutU32(s, o::kTimeLeft, f.timeLeft);
  PutU16(s, o::kWord16, f.word16);
  PutI16(s, o::kMeterType, f.meterType);
  PutI16(s, o::kLoggerId, f.loggerId);
  PutU16(s, o::kSerialMask, f.serialMask);
  PutU16(s, o::kAnalogMask, f.analogMask);
  PutU16(s, o::kPumpMask, f.pumpMask);
  for (size_t i = 0; i < f.portRates.size(); ++i) PutI16(s, o::kPortRates + 2 * i, f.portRates[i]);
  PutI16(s, o::kPowerBits, f.powerBits);
  PutI16(s, o::kVoltageNow, f.voltageNow);
  PutI16(s, o::kVoltageRunStart, f.voltageRunStart);
  PutI16(s, o::kVoltageRunEnd, f.voltageRunEnd);
  PutI16(s, o::kRunStopSwitch, f.runStopSwitch);
  for (size_t i = 0; i < f.analogInputs.size(); ++i)
    PutI16(s, o::kAnalogInputs + 2 * i, f.analogInputs[i]);
  for (size_t i = 0; i < f.fileSizes.size(); ++i) PutI32(s, o::kFileSizes + 4 * i, f.fileSizes[i]);
  PutI32(s, o::kFreeMemory, f.freeMemory);
  PutI32(s, o::kTotalMemory, f.totalMemory);
  PutU32(s, o::kFirmwareWord, f.firmwareWord);
  PutU16(s, o::kWord128, f.word128);
  FramePacket(s, kTypeStatus);
  return p;
}

std::vector<uint8_t> EncodeSetup(const SetupFields& f) {
  namespace o = setup_offset;
  std::vector<uint8_t> p(kSetupPacketLength, 0);
  std::span<uint8_t> s(p);
  // Copies spare bytes one at a time, each through PutU8's bounds check, so a decoded record's
  // spares come back unchanged.
  auto putBytes = [&s](size_t offset, std::span<const uint8_t> bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) PutU8(s, offset + i, bytes[i]);
  };
  PutI16(s, o::kMode, f.mode);
  putBytes(o::kSpare4, f.spare4);
  PutU32(s, o::kOncePerHourMask, f.oncePerHourMask);
  PutI32(s, o::kDelaySeconds, f.delaySeconds);
  PutI32(s, o::kPreFlushSeconds, f.preFlushSeconds);
  PutI32(s, o::kWarmupSeconds, f.warmupSeconds);
  PutI32(s, o::kFlushSeconds, f.flushSeconds);
  PutI32(s, o::kSampleSeconds, f.sampleSeconds);
  PutI32(s, o::kIntervalSeconds, f.intervalSeconds);
  // Index 0 is the host port. Baud uses a stride of 4, the other arrays 2; baud[8] lands at 36 +
  // 32 = 68, just before kPortType at 72.
  for (size_t i = 0; i < 9; ++i) {
    PutI32(s, o::kBaud + 4 * i, f.baud[i]);
    PutI16(s, o::kPortType + 2 * i, f.portType[i]);
    PutI16(s, o::kDataBits + 2 * i, f.dataBits[i]);
    PutI16(s, o::kParity + 2 * i, f.parity[i]);
    PutI16(s, o::kCutOff + 2 * i, f.cutOff[i]);
  }
  for (size_t i = 0; i < f.analogState.size(); ++i)
    PutI16(s, o::kAnalogState + 2 * i, f.analogState[i]);
  for (size_t i = 0; i < f.pumpState.size(); ++i) PutI16(s, o::kPumpState + 2 * i, f.pumpState[i]);
  putBytes(o::kSpare168, f.spare168);
  PutI16(s, o::kAnalogRateHz, f.analogRateHz);
  PutI16(s, o::kOutputFormat, f.outputFormat);
  PutI16(s, o::kFileFormat, f.fileFormat);
  putBytes(o::kSpare176, f.spare176);
  PutI16(s, o::kAutoStart, f.autoStart);
  putBytes(o::kSpare182, f.spare182);
  PutI16(s, o::kTimeSource, f.timeSource);
  putBytes(o::kSpare188, f.spare188);
  FramePacket(s, kTypeSetup);
  return p;
}

SetupFields DecodeSetup(std::span<const uint8_t> r) {
  namespace o = setup_offset;
  // Any other length throws before a field is read, which also keeps getBytes' direct indexing
  // inside the record.
  if (r.size() != kSetupPacketLength) throw std::out_of_range("sim decoder: not a setup record");
  // GetU16 and GetU32 return unsigned words; the signed cast restores negatives, so 0xFFFE comes
  // back as -2.
  auto i16 = [&r](size_t offset) { return static_cast<int16_t>(GetU16(r, offset)); };
  auto i32 = [&r](size_t offset) { return static_cast<int32_t>(GetU32(r, offset)); };
  auto getBytes = [&r](size_t offset, std::span<uint8_t> out) {
    for (size_t i = 0; i < out.size(); ++i) out[i] = r[offset + i];
  };
  SetupFields f;
  f.mode = i16(o::kMode);
  getBytes(o::kSpare4, f.spare4);
  f.oncePerHourMask = GetU32(r, o::kOncePerHourMask);
  f.delaySeconds = i32(o::kDelaySeconds);
  f.preFlushSeconds = i32(o::kPreFlushSeconds);
  f.warmupSeconds = i32(o::kWarmupSeconds);
  f.flushSeconds = i32(o::kFlushSeconds);
  f.sampleSeconds = i32(o::kSampleSeconds);
  f.intervalSeconds = i32(o::kIntervalSeconds);
  for (size_t i = 0; i < 9; ++i) {
    f.baud[i] = i32(o::kBaud + 4 * i);
    f.portType[i] = i16(o::kPortType + 2 * i);
    f.dataBits[i] = i16(o::kDataBits + 2 * i);
    f.parity[i] = i16(o::kParity + 2 * i);
    f.cutOff[i] = i16(o::kCutOff + 2 * i);
  }
  for (size_t i = 0; i < f.analogState.size(); ++i) f.analogState[i] = i16(o::kAnalogState + 2 * i);
  for (size_t i = 0; i < f.pumpState.size(); ++i) f.pumpState[i] = i16(o::kPumpState + 2 * i);
  getBytes(o::kSpare168, f.spare168);
  f.analogRateHz = i16(o::kAnalogRateHz);
  f.outputFormat = i16(o::kOutputFormat);
  f.fileFormat = i16(o::kFileFormat);
  getBytes(o::kSpare176, f.spare176);
  f.autoStart = i16(o::kAutoStart);
  getBytes(o::kSpare182, f.spare182);
  f.timeSource = i16(o::kTimeSource);
  getBytes(o::kSpare188, f.spare188);
  return f;
}

// Example: 300 is 0x012C, stored 2C 01 at offset 2; the checksum 2 + 2 + 0x2C + 0x01 = 0x31 is
// written 31 00.
std::vector<uint8_t> EncodeReply(int16_t badFlashCount) {
  std::vector<uint8_t> p(kReplyPacketLength, 0);
  PutI16(p, 2, badFlashCount);
  FramePacket(p, kTypeReply);
  return p;
}

std::vector<uint8_t> EncodeData(uint8_t unit, uint8_t sequence, int32_t timeStamp,
                                std::span<const uint8_t> data) {
  // Data beyond kMaxDataBytes is dropped, and the packet is sized to the bytes actually taken, so
  // both length fields match the copy.
  const size_t n = std::min(data.size(), kMaxDataBytes);
  std::vector<uint8_t> p(kDataPacketOverhead + n, 0);
  // The record's length and time stamp are big-endian, high byte first. This lambda skips the
  // bounds check; every offset it receives is below the 36-byte minimum size.
  auto putBe16 = [&p](size_t offset, uint16_t v) {
    p[offset] = static_cast<uint8_t>(v >> 8);
    p[offset + 1] = static_cast<uint8_t>(v & 0xFF);
  };
  PutU8(p, 4, unit);
  PutU8(p, 5, sequence);
  putBe16(6, static_cast<uint16_t>(n));
  const auto stamp = static_cast<uint32_t>(timeStamp);
  putBe16(8, static_cast<uint16_t>(stamp >> 16));
  putBe16(10, static_cast<uint16_t>(stamp & 0xFFFF));
  putBe16(12, static_cast<uint16_t>(n));  // channel 1 holds every byte
  // Offsets 14..29 hold the other eight channel counts, left zero. The data starts at 30, and the
  // four '#' bytes end just before the checksum at 34 + n.
  std::copy(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(n), p.begin() + 30);
  std::fill_n(p.begin() + 30 + static_cast<std::ptrdiff_t>(n), 4, '#');
  FramePacket(p, kTypeData);
  return p;
}

std::vector<uint8_t> EncodeCommand(uint8_t code, int32_t arg32, int16_t arg16) {
  // Example: code 0xAC with zero arguments sums to 2 + 2 + 0xAC + 0xAC = 0x15C, stored 5C 01.
  std::vector<uint8_t> p(kCommandPacketLength, 0);
  PutU8(p, 2, code);
  PutU8(p, 3, code);
  PutI32(p, 4, arg32);
  PutI16(p, 8, arg16);
  FramePacket(p, 0x02);
  return p;
}

}  // namespace sim
