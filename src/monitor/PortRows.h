// The status-driven port rows: what the last full layout pass applied, and the Data
// Status page's row tables the row operations walk.
#pragma once

#include <array>
#include <cstdint>

#include "toolkit/Toolkit.h"

namespace monitor {

// The status values the layout last followed. The start values make the first status
// name the rows for any meter type word but -32768; the analog mask starts at a bit
// that names no input.
struct PortLayoutValues {
  int16_t meterType = -32768;
  uint16_t serialMask = 0;
  uint16_t analogMask = 0x0080;
  uint16_t pumpMask = 0;
  int16_t powerBits = 0;
  int32_t oncePerHourEnabled = 0;
};

struct PortRowsState {
  PortLayoutValues PortLayoutCache;
  // Cleared until the first full pass: the first status always lays the rows out,
  // whatever its values (a first status equal to the start values would keep the
  // design rows).
  bool PortLayoutApplied = false;
  // The remote-host bit last applied; -2 makes the first status apply it.
  int32_t ShownRemoteHostState = -2;
  // Per port row (0..7 for ports 1..8): name, rate caption, size caption, type, rate,
  // size.
  std::array<std::array<toolkit::Label*, 6>, 8> PortStatusRows{};
  // Entries 0..6: A1..A7's name and value; entry 7: the analog file size row.
  std::array<std::array<toolkit::Label*, 2>, 8> AnalogStatusRows{};
};
extern PortRowsState PortRows;

void ResetPortRows();

// "%d", or "%d K" of size / 1024 from 1024 on.
std::string PortFileSizeText(int32_t size);
// "%ld" up to 1023, else "%ld k" of size / 1024.
std::string AnalogFileSizeText(int32_t size);

}  // namespace monitor
