// State of the program's spine: start-up folder, version, the tick counters.
#pragma once

#include <cstdint>
#include <string>

namespace app {

constexpr float HostVersion = 7.09f;

// The app module's state, in one place so that a reset cannot miss a field.
struct MainLoopState {
  // The current folder when start-up ran, kept whole; "last.kvh" lives there.
  std::string StartupFolder;
  // Passes of the 10 ms timer in the current second.
  int32_t LoopsThisSecond = 0;
  // The link's packet count as the statistics window last showed it.
  uint32_t ShownPacketCount = 0;
};
extern MainLoopState MainLoop;

// MainLoop back to its start.
void ResetMainLoop();

}  // namespace app
