// The host setup file's handlers remember one thing between calls: whether the load
// running now came from the menu, which keeps a logger port already chosen.
#pragma once

#include <cstdint>

namespace config {

struct HostSetupFileState {
  // 1 from the menu's load until its record 1 is applied.
  int32_t HostSetupMenuLoad = 0;
};
extern HostSetupFileState HostSetup;

void ResetHostSetupFile();

}  // namespace config
