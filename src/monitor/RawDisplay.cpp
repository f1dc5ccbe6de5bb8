#include "monitor/RawDisplay.h"

namespace monitor {

RawDisplayState RawDisplay;

void ResetRawDisplay() {
  RawDisplay = {};
}

}  // namespace monitor
