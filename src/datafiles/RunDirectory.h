// The logger's run directory: the run tables beside the run list, and the text of one
// line of that list.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "datafiles/DirectoryEntryRecord.h"

namespace datafiles {

inline constexpr int kMaxRuns = 512;

struct RunDirectoryState {
  // Indexed by the order entries came in; each line of LBProfiles carries its index.
  std::array<int32_t, kMaxRuns> RunNumbers{};
  std::array<int32_t, kMaxRuns> RunSelected{};  // 1: a member of the upload batch
  // Unsigned: a run of 2 GiB or more is a run, not an empty one.
  std::array<uint32_t, kMaxRuns> RunSizes{};
  int32_t RunDirectoryCount = 0;  // the next entry's index
  // The list/table mismatch warning was shown since Get Logger Directory was pressed.
  int32_t DirectoryWarningShown = 0;
};
extern RunDirectoryState RunDirectory;

void ResetRunDirectory();

// The run list's line for one entry.
std::string RunListLine(const DirectoryEntry& entry);

}  // namespace datafiles
