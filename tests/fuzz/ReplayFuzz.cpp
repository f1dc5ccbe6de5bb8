// Any file replayed as an archive, once or in a loop, at any speed: each record goes
// through recognition and HandleDataPacket until the replay ends (or is stopped),
// never a crash, an overrun or a packet longer than the receive buffer.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "datafiles/Recording.h"
#include "datafiles/Replay.h"
#include "forms/Forms.h"
#include "link/ReceiveStep.h"
#include "platform/Clock.h"
#include "support/FuzzStart.h"

namespace {
platform::ManualClock gClock(1175781789000);
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  forms::TForm1& f = fuzzing::StartWindowsOnce({.clock = &gClock});
  const std::string path = fuzzing::ScratchFolder("replay") + "/archive";
  if (size < 1) return 0;
  // The first byte: the kind of replay and the speed; the rest is the file.
  const bool loop = (data[0] & 0x80) != 0;
  const int speed = static_cast<int8_t>(data[0] << 1) / 2;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) abort();
  if (size > 1 && ::write(fd, data + 1, size - 1) != static_cast<ssize_t>(size - 1)) abort();
  ::close(fd);

  auto& recording = datafiles::Recording;
  f.ReplaySpeedUD->SetPosition(speed);
  // What the replay buttons do once the dialog has chosen the file.
  recording.RecordingFile = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (recording.RecordingFile < 0) abort();
  recording.CurrentRecordingType =
      loop ? datafiles::kRecordingReplayLoop : datafiles::kRecordingReplay;
  recording.StopRecordingRequest = 0;
  datafiles::Replay.ReplayFileSize = static_cast<int64_t>(size - 1);
  datafiles::Replay.ReadPosition = 0;
  f.EnableRecordButtons(false);

  // Every record is at least 32 bytes; at speed 1 one is read each 19 ticks.
  const int64_t ticks = 19 * (2 * static_cast<int64_t>(size) / 32 + 4);
  for (int64_t k = 0; k < ticks && recording.CurrentRecordingType != datafiles::kRecordingOff;
       ++k) {
    f.Timer10msTimer(nullptr);
    if (datafiles::Replay.ReadPosition > datafiles::Replay.ReplayFileSize) abort();
  }
  if (!loop && recording.CurrentRecordingType != datafiles::kRecordingOff) abort();
  f.BTStopRecordClick(nullptr);
  if (recording.RecordingFile >= 0) abort();
  return 0;
}
