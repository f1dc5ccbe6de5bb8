// The host display mode: which mode the operator asked for, which one is in force,
// and which logger mode the 'Logger Status' group names. The TForm1 side (applying a
// mode, the two mode labels) is in DisplayModes.cpp.
#pragma once

#include <cstdint>

namespace monitor {

// HostDisplayMode: the codes the Modes menu applies and the host setup file stores.
// Kept as plain 16-bit codes, since a file can bring one without a menu item (6).
enum HostDisplayMode : int16_t {
  kNoDisplayMode = -1,
  kModeRequestApplied = 0,  // RequestedDisplayMode once SetupDisplayMode has applied it
  kAnalogOutputMode = 1,
  kMooredLoggingMode = 2,
  kProfileLoggingMode = 3,
  kRealTimeOutputMode = 4,
  kAdvancedUserMode = 5,
  kFileOnlyMode = 6,  // only a host setup file brings it
  kPassThroughMode = 7,
  kPcLoggerMode = 8,
};

struct DisplayModesState {
  // The mode to apply next; 0 once SetupDisplayMode has applied it.
  int16_t RequestedDisplayMode = kNoDisplayMode;
  // The mode in force; the host setup file keeps it.
  int16_t CurrentDisplayMode = kNoDisplayMode;
  // The logger mode code last named by ShowLoggerMode.
  int16_t ShownLoggerMode = -1;
};
extern DisplayModesState DisplayModes;

void ResetDisplayModes();

}  // namespace monitor
