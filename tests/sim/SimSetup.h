// The simulated logger's setup: it answers the get-setup command with the setup of
// its model, and takes a setup record the host sends as its new setup, byte for byte;
// tests read what it took field by field.
#pragma once

#include <vector>

#include "sim/SimEncoder.h"

namespace sim {

class SimLogger;

// Installs the get-setup handler and the setup record handler on `logger`.
void InstallSetupHandlers(SimLogger& logger);

// Every setup record the host sent, in order, as the simulator reads its fields.
std::vector<SetupFields> ReceivedSetups(const SimLogger& logger);

}  // namespace sim
