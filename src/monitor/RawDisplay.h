// The raw text display's running state.
#pragma once

#include <cstdint>

namespace monitor {

struct RawDisplayState {
  int32_t RawDisplayOn = 0;
};
extern RawDisplayState RawDisplay;

void ResetRawDisplay();

}  // namespace monitor
