#include "monitor/RawDisplay.h"

namespace monitor {

int32_t RawDisplayOn = 0;

void ResetRawDisplay() {
  RawDisplayOn = 0;
}

}  // namespace monitor
