// The simulated logger's setup: it answers the get-setup command with the setup of
// its model, and takes a setup record the host sends as its new setup, byte for byte.
#pragma once

namespace sim {

class SimLogger;

// Installs the get-setup handler and the setup record handler on `logger`.
void InstallSetupHandlers(SimLogger& logger);

}  // namespace sim
