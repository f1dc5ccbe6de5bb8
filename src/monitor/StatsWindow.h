// The statistics window's owner and lines, and the extraction debug-log switch.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/Color.h"

namespace monitor {

// The owner number of the statistics window: 0 = the logger port statistics, -1 closed.
constexpr int16_t kLoggerPortStats = 0;

struct StatsWindowState {
  int16_t StatsOwner = -1;
  // Extraction debug logging; on at start although its menu item starts unchecked.
  int32_t DebugLogOn = 1;
};
extern StatsWindowState StatsWindow;

void OpenStatsWindow(int16_t owner, uint32_t lines, const std::string& caption);
void CloseStatsWindow();
// Only the owner writes, lines 1..9, shown or not; anyone else is ignored.
void SetStatsLine(int32_t owner, uint32_t line, const std::string& text);
void SetStatsLineColor(int32_t owner, uint32_t line, toolkit::Color color);

void ResetStatsWindow();

}  // namespace monitor
