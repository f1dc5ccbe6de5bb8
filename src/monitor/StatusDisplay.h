// What the status display keeps of the logger's status record for other parts of
// the program, and the change-driven displays' memory.
#pragma once

#include <cstdint>
#include <string>

#include "monitor/StatusRecord.h"

namespace monitor {

struct StatusDisplayState {
  int16_t CurrentLoggerState = 2;  // LoggerState of the last shown status
  int16_t LoggerMeterType = 0;     // also written by a received hardware configuration
  std::string LoggerShortName = "???";
  int16_t FirmwareWarned = 0;       // 1 once the firmware warning has been shown
  int16_t ShownRunStopState = -1;   // run/stop code last applied
  int32_t BadFlashCount = 0;        // from the last reply packet
  int32_t ShownBadFlashCount = -2;  // -2 makes the first tick apply the count
};
extern StatusDisplayState StatusDisplay;

// The count of bad flash operations from the logger's reply packet.
void SetBadFlashCount(int32_t count);

// "Sampling", ..., or "Invalid Status %02x".
std::string LoggerStateText(int16_t state);

void ResetStatusDisplay();

}  // namespace monitor
