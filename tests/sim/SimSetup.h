// The simulated logger's setup: it answers the get-setup command with the setup of
// its model, and takes a setup record the host sends as its new setup, byte for byte;
// tests read what it took field by field.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/SimEncoder.h"

namespace sim {

class SimLogger;

inline constexpr uint8_t kCmdResetToDefaults = 0xAF;

// Installs the get-setup, reset-to-defaults and setup record handlers on `logger`.
// Reset to defaults brings back the model's first setup, its host port at the
// simulator's own speed.
void InstallSetupHandlers(SimLogger& logger);

// Every setup record the host sent, in order, as the simulator reads its fields.
std::vector<SetupFields> ReceivedSetups(const SimLogger& logger);

}  // namespace sim
