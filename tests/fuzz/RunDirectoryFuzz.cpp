// Any directory entries, with the list emptied and Get Logger Directory pressed between
// them: the tables never overflow and every line names a stored entry.
//
// Input: steps, each an op byte and, for an entry, the 64 bytes that follow (padded).
//   op % 4 = 0 or 1: an entry; 2: the list emptied (as a page change does); 3: Get
//   Logger Directory pressed.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "datafiles/RunDirectory.h"
#include "forms/Forms.h"
#include "link/ReceiveStep.h"
#include "monitor/StatusDisplay.h"
#include "platform/Clock.h"
#include "support/FuzzStart.h"

namespace {
platform::ManualClock gClock(1175781789000);
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  forms::TForm1& main = fuzzing::StartWindowsOnce({.timeZone = "UTC", .clock = &gClock});
  monitor::StatusDisplay.CurrentLoggerState = 9;
  main.BTGetDirectory->UserClick();
  auto& store = kvlink::Receive.ReceivedDirectoryEntry;
  size_t at = 0;
  while (at < size) {
    const uint8_t op = data[at++] % 4;
    if (op == 2) {
      main.LBProfiles->Clear();
    } else if (op == 3) {
      main.BTGetDirectory->UserClick();
    } else {
      store.fill(0);
      const size_t n = std::min(store.size(), size - at);
      std::memcpy(store.data(), data + at, n);
      at += n;
      main.AddRunDirectoryEntry();
    }
    const auto& dir = datafiles::RunDirectory;
    if (dir.RunDirectoryCount < 0 || dir.RunDirectoryCount > datafiles::kMaxRuns) abort();
    if (main.LBProfiles->Count() > dir.RunDirectoryCount) abort();
    for (int line = 0; line < main.LBProfiles->Count(); ++line) {
      const int index = main.LBProfiles->Number(line);
      if (index < 0 || index >= dir.RunDirectoryCount) abort();
      if (dir.RunNumbers[index] >= datafiles::kMaxRuns) abort();
    }
  }
  return 0;
}
