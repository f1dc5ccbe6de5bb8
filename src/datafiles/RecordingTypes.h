// The code set of what the recording is doing. A pure code set, like the setup codes:
// the monitor, which decides whether a taken record is recorded, reads it too.
#pragma once

#include <cstdint>

namespace datafiles {

// RecordingType: the value in force is Recording.CurrentRecordingType.
enum RecordingType : int32_t {
  kRecordingOff = 0,
  kRecordingContinuous = 2,
  kRecordingOneHour = 3,
  kRecordingOneDay = 4,
  kRecordingReplay = 5,
  kRecordingReplayLoop = 6,
};

}  // namespace datafiles
