#include "link/LinkStatistics.h"

namespace kvlink {

LinkStatisticsRecord LinkStatistics;
int32_t NoDataTimer = kNoDataTimerStart;
int32_t BadDataTimer = kBadDataTimerStart;
int16_t AutoBaudActive = 0;

void ResetLinkStatistics() {
  LinkStatistics = LinkStatisticsRecord{};
  NoDataTimer = kNoDataTimerStart;
  BadDataTimer = kBadDataTimerStart;
  AutoBaudActive = 0;
}

}  // namespace kvlink
