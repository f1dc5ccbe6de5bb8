// The PC-Logger page's rate and rows: how often the PC builds a record, and what each
// of its port slots 1..8 does.
#pragma once

#include <array>
#include <cstdint>

namespace datafiles {

struct PcLoggerState {
  // Milliseconds between PC-built records: 1000 / the rate in Hz.
  int32_t PcLoggerInterval = 1000;
  // UDDeckRate's position after its last click.
  int16_t LastRatePosition = -1;
};
extern PcLoggerState PcLogger;

// The rates (Hz) an up and a down arrow step snap to, by up-down position 0..21; entry
// 16 of the down table stays 12.
inline constexpr std::array<int16_t, 22> kPcLoggerRateUp = {
    1, 1, 2, 3, 4, 5, 6, 8, 8, 10, 10, 12, 12, 16, 16, 16, 16, 20, 20, 20, 20, 20};
inline constexpr std::array<int16_t, 22> kPcLoggerRateDown = {
    1, 1, 2, 3, 4, 5, 6, 6, 8, 8, 10, 10, 12, 12, 12, 12, 12, 16, 16, 16, 16, 16};

// The rate position after a click at `position`, `lastPosition` the one before; a
// position outside 1..20 is first brought into it.
int32_t SnapRatePosition(int32_t position, int32_t lastPosition);

void ResetPcLogger();

}  // namespace datafiles
