// How the simulated logger answers the host's one-shot commands: stop, clear memory,
// exit to the monitor program, a new logger ID and sleep until a wake time.
#pragma once

#include <cstdint>

#include "platform/Clock.h"

namespace sim {

class SimLogger;

inline constexpr uint8_t kCmdSetLoggerId = 0xA6;
inline constexpr uint8_t kCmdSleepUntil = 0xA7;
inline constexpr uint8_t kCmdExitToMonitor = 0xB6;
inline constexpr uint8_t kCmdClearMemory = 0xBD;

inline constexpr int16_t kStateSleeping = 8;
// How long the logger says nothing after leaving for its monitor program.
inline constexpr int64_t kMonitorSilenceMs = 3000;

// Installs the handlers (SetHandler) and the step that ends a sleep or a monitor visit
// when their time has come. The simulator's constructor calls it; `clock` is its own.
//   stop:            Standby (9); a sleep is over
//   clear memory:    free memory := total memory
//   exit to monitor: silent for kMonitorSilenceMs, then Standby
//   set logger ID:   the ID from Arg16
//   sleep until:     Sleeping (8) until the logger's clock reaches Arg32, then Standby
void InstallCommandAnswers(SimLogger& sim, platform::Clock& clock);

}  // namespace sim
