// Counters of the logger link, and the watchdog's countdowns.
#pragma once

#include <cstdint>

namespace kvlink {

// Unsigned 32-bit: they wrap, never overflow.
struct LinkStatisticsRecord {
  uint32_t TotalInputBytes = 0;
  uint32_t PacketCount = 0;
  uint32_t ModErrors = 0;
  uint32_t MaxDataLengthEver = 0;
  uint32_t MaxDataLengthThisSecond = 0;
  uint32_t PrevSecondPackets = 0;
  uint32_t PrevSecondBytes = 0;
  // The last data length above the limit that a packet head carried.
  uint32_t RejectedDataLength = 0;
};

// Count-downs stay signed: they are tested below 0. The start values give the link
// 16 and 21 seconds before the first flag.
constexpr int32_t kNoDataTimerStart = 15;
constexpr int32_t kBadDataTimerStart = 20;

struct LinkState {
  LinkStatisticsRecord LinkStatistics;
  int32_t NoDataTimer = kNoDataTimerStart;    // seconds left without a byte
  int32_t BadDataTimer = kBadDataTimerStart;  // seconds left without a packet
  int16_t AutoBaudActive = 0;
};
extern LinkState Link;

void ResetLinkStatistics();

}  // namespace kvlink
