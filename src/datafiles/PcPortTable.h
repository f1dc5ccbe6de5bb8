// The PC-Logger port table: what each PC serial port slot does, and its byte counts.
#pragma once

#include <array>
#include <cstdint>

#include "monitor/ArchiveRecord.h"

namespace datafiles {

// PcPortFunction: the item of a row's function combo; -1 while none is chosen.
enum PcPortFunction : int32_t {
  kPortInactive = 0,
  kPortMeterInput = 1,   // read into PC-built records
  kPortLoggerOutput = 2  // receives one channel of one logger unit's records
};

struct PcPortEntry {
  int32_t portFunction = 0;
  int32_t sourceUnit = 0;     // 1..4
  int32_t sourceChannel = 0;  // 1..9: the logger's ports 1..8, then channel 9
  int32_t loadedPortFunction = 0;
  int32_t loadedSourceUnit = 0;
  int32_t loadedSourceChannel = 0;
  int32_t loadedComIndex = 0;
  int32_t loadedFormatCode = 0;
  int32_t inputBytesLastSecond = 0;
  int32_t outputBytes = 0;  // since the last second
};

inline constexpr int kPcPortTableSize = 20;

struct PcPortTableState {
  // Indexed by slot; entries 1..8 are the PC-Logger page's rows, the others stay 0.
  std::array<PcPortEntry, kPcPortTableSize> PcPortTable{};
};
extern PcPortTableState PcPorts;

// Every field of all 20 entries to 0.
void ResetPcPortTables();

// A logger unit's record, header in host order, `data` its data bytes: each PC slot
// that takes this unit's channel gets its own copy.
void PassToPcPorts(const monitor::ArchiveHeader& h, const uint8_t* data);

}  // namespace datafiles
