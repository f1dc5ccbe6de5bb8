// What the status display keeps of the logger's status record for other parts of
// the program, and the change-driven displays' memory.
#pragma once

#include <cstdint>
#include <string>

#include "monitor/StatusRecord.h"

namespace monitor {

extern int16_t CurrentLoggerState;
extern int16_t LoggerMeterType;
extern std::string LoggerShortName;
extern int16_t FirmwareWarned;
extern int16_t ShownRunStopState;
extern int32_t BadFlashCount;
extern int32_t ShownBadFlashCount;

// The count of bad flash operations from the logger's reply packet.
void SetBadFlashCount(int32_t count);

// "Sampling", ..., or "Invalid Status %02x".
std::string LoggerStateText(int16_t state);

void ResetStatusDisplay();

}  // namespace monitor
