// The raw text display's running state.
#pragma once

#include <cstdint>

namespace monitor {

extern int32_t RawDisplayOn;

void ResetRawDisplay();

}  // namespace monitor
