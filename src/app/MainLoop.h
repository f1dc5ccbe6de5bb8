// State of the program's spine: start-up folder, version, the tick counters.
#pragma once

#include <cstdint>
#include <string>

namespace app {

constexpr float HostVersion = 7.09f;

// The current folder when start-up ran, kept whole; "last.kvh" lives there.
extern std::string StartupFolder;
extern int32_t LoopsThisSecond;
extern uint32_t ShownPacketCount;

void ResetMainLoop();

}  // namespace app
