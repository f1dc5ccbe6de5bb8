// One entry of the logger's run directory, as it sends it: the record, and its decode.
// No toolkit and no forms here.
//
// DirectoryEntry, 64 bytes, little-endian:
//    0  2  marker 05 05                  48  4  start time, logger wall-clock s (i32)
//    2  2  run number (i16)              52  4  run file size, bytes (u32)
//    4  2  logging mode (i16)            56  2  battery at start, mV (i16)
//    6 18  serial port types [0..8]      58  2  battery at end, mV (i16)
//   24 16  analog channel states [0..7]  60  2  (not interpreted)
//   40  8  pumps [0..3], 1 = on          62  2  Checksum16 of bytes 0..61
// Entry 0 of the port types and of the analog states is not interpreted.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace datafiles {

namespace entry {
constexpr int kRunNumber = 2;
constexpr int kMode = 4;
constexpr int kPortTypes = 6;
constexpr int kAnalogStates = 24;
constexpr int kPumps = 40;
constexpr int kStartTime = 48;
constexpr int kSize = 52;
constexpr int kStartMillivolts = 56;
constexpr int kEndMillivolts = 58;
constexpr int kLength = 64;
}  // namespace entry

struct DirectoryEntry {
  int16_t runNumber = 0;
  int16_t mode = 0;
  std::array<int16_t, 9> portTypes{};     // 1..8: logger ports; -1, 0 unused, 7 pump
  std::array<int16_t, 8> analogStates{};  // 1..7: 1 on, 2 pump on
  std::array<int16_t, 4> pumps{};         // pumps 1..4
  int32_t startTime = 0;
  uint32_t size = 0;
  int16_t startMillivolts = 0;
  int16_t endMillivolts = 0;
};

// Nothing when `bytes` is not one whole entry; the checksum is the receive step's.
std::optional<DirectoryEntry> DecodeDirectoryEntry(std::span<const uint8_t> bytes);

}  // namespace datafiles
