// The logger's setup record: every field of the 192 bytes the logger sends on request
// and the host sends back with Send Setup. No toolkit and no forms here: handlers
// decode the setup store, then show; Send Setup fills the struct, then encodes.
//
// SetupPacket, 192 bytes, little-endian, offsets from the first marker byte; arrays
// by port have entry 0 for the logger's host port and 1..8 for logger ports 1..8:
//    0  2  marker 01 01                  126 18  cutOff [0..8], 0.1 V (i16)
//    2  2  mode (i16)                    144 16  analogState [0..7] (i16)
//    4  4  spare4                        160  8  pumpState [0..3] (i16)
//    8  4  oncePerHourMask (u32)         168  2  spare168
//   12  4  delaySeconds (i32)            170  2  analogRateHz (i16)
//   16  4  preFlushSeconds (i32)         172  2  outputFormat (i16)
//   20  4  warmupSeconds (i32)           174  2  fileFormat (i16)
//   24  4  flushSeconds (i32)            176  4  spare176
//   28  4  sampleSeconds (i32)           180  2  autoStart (i16)
//   32  4  intervalSeconds (i32)         182  4  spare182
//   36 36  baud [0..8] (i32)             186  2  timeSource (i16)
//   72 18  portType [0..8] (i16)         188  2  spare188
//   90 18  dataBits [0..8] (i16)         190  2  checksum, Checksum16 of 0..189
//  108 18  parity [0..8] (i16)
//
// The spare bytes mean nothing to the host; they are kept as received so that Send
// Setup hands the logger back exactly what it sent.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "link/Packets.h"

namespace config {

namespace setup {
constexpr int kMarker = 0;
constexpr int kMode = 2;
constexpr int kSpare4 = 4;
constexpr int kOncePerHourMask = 8;
constexpr int kDelaySeconds = 12;
constexpr int kPreFlushSeconds = 16;
constexpr int kWarmupSeconds = 20;
constexpr int kFlushSeconds = 24;
constexpr int kSampleSeconds = 28;
constexpr int kIntervalSeconds = 32;
constexpr int kBaud = 36;
constexpr int kPortType = 72;
constexpr int kDataBits = 90;
constexpr int kParity = 108;
constexpr int kCutOff = 126;
constexpr int kAnalogState = 144;
constexpr int kPumpState = 160;
constexpr int kSpare168 = 168;
constexpr int kAnalogRateHz = 170;
constexpr int kOutputFormat = 172;
constexpr int kFileFormat = 174;
constexpr int kSpare176 = 176;
constexpr int kAutoStart = 180;
constexpr int kSpare182 = 182;
constexpr int kTimeSource = 186;
constexpr int kSpare188 = 188;
constexpr int kChecksum = 190;
constexpr size_t kRecordLength = kvlink::kSetupPacketLength;

constexpr size_t kPorts = 9;         // the host port, then logger ports 1..8
constexpr size_t kAnalogStates = 8;  // entry 0 unused, then analog channels 1..7
constexpr size_t kPumps = 4;
}  // namespace setup

using SetupBytes = std::array<uint8_t, setup::kRecordLength>;

struct SetupRecord {
  uint16_t marker = 0;  // as read; the encode always writes 01 01
  int16_t mode = 0;     // LoggerModeCode
  std::array<uint8_t, 4> spare4{};
  uint32_t oncePerHourMask = 0;  // non-zero only in modes 1 and 12
  int32_t delaySeconds = 0;
  int32_t preFlushSeconds = 0;
  int32_t warmupSeconds = 0;
  int32_t flushSeconds = 0;
  int32_t sampleSeconds = 0;
  int32_t intervalSeconds = 0;
  std::array<int32_t, setup::kPorts> baud{};  // 0: off with 8 data bits, on with 7
  std::array<int16_t, setup::kPorts> portType{};
  std::array<int16_t, setup::kPorts> dataBits{};
  std::array<int16_t, setup::kPorts> parity{};  // 0 none, 2 even
  std::array<int16_t, setup::kPorts> cutOff{};  // tenths of a volt
  std::array<int16_t, setup::kAnalogStates> analogState{};
  std::array<int16_t, setup::kPumps> pumpState{};
  std::array<uint8_t, 2> spare168{};
  int16_t analogRateHz = 0;
  int16_t outputFormat = 0;  // LoggerOutputFormat
  int16_t fileFormat = 0;    // LoggedFileFormat
  std::array<uint8_t, 4> spare176{};
  int16_t autoStart = 0;  // 1: start sampling when powered
  std::array<uint8_t, 4> spare182{};
  int16_t timeSource = 0;
  std::array<uint8_t, 2> spare188{};
  uint16_t checksum = 0;  // as read; the encode always writes the sum of what it wrote

  bool operator==(const SetupRecord&) const = default;
};

// The record from exactly 192 bytes (the receive step has checked marker and checksum
// of what it stored); nothing for any other length.
std::optional<SetupRecord> DecodeSetupRecord(std::span<const uint8_t> bytes);

// The 192 bytes of the record: marker 01 01, every field at its offset, the spare
// bytes as they stand, and the Checksum16 of bytes 0..189 in the last two.
SetupBytes EncodeSetupRecord(const SetupRecord& record);

}  // namespace config
