// The host display mode: which mode the operator asked for, which one is in force,
// and which logger mode the 'Logger Status' group names. The TForm1 side (applying a
// mode, the two mode labels) is in DisplayModes.cpp.
#pragma once

#include <cstdint>

namespace monitor {

struct DisplayModesState {
  // The mode to apply next; 0 once SetupDisplayMode has applied it.
  int16_t RequestedDisplayMode = -1;
  // The mode in force; the host setup file keeps it.
  int16_t CurrentDisplayMode = -1;
  // The logger mode code last named by ShowLoggerMode.
  int16_t ShownLoggerMode = -1;
};
extern DisplayModesState DisplayModes;

void ResetDisplayModes();

}  // namespace monitor
