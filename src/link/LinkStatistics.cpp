/*
 * Holds the single shared link state; reset restores every field's start value.
 */
#include "link/LinkStatistics.h"

namespace kvlink {

LinkState Link;

void ResetLinkStatistics() {
  // Restores the counters to 0 and the two countdowns to 15 and 20.
  Link = {};
}

}  // namespace kvlink
