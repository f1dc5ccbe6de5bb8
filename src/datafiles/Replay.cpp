#include "datafiles/Replay.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <span>

#include "datafiles/Recording.h"
#include "forms/Forms.h"
#include "link/ByteOrder.h"
#include "link/Packets.h"
#include "link/Warning.h"
#include "monitor/ArchiveRecord.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/OpenFile.h"

namespace datafiles {

ReplayState Replay;

namespace {

// The packet's two type bytes, then the record, then its checksum.
constexpr int kPacketHead = 2;
constexpr int kPacketOverhead = kPacketHead + static_cast<int>(monitor::kArchiveOverhead) + 2;

// Reads `count` bytes at the read position; true only when all of them came.
bool ReadAt(uint8_t* into, size_t count) {
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::pread(Recording.RecordingFile, into + done, count - done,
                              static_cast<off_t>(Replay.ReadPosition + static_cast<int64_t>(done)));
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  Replay.ReadPosition += static_cast<int64_t>(done);
  return done == count;
}

int StopReplay() {
  Recording.StopRecordingRequest = 1;
  return 0;
}

int StopAtDamage(int64_t recordAt) {
  Replay.DamagedRecordAt = recordAt;
  return StopReplay();
}

}  // namespace

double ReplaySeconds() {
  return static_cast<double>(platform::UtcMilliseconds() - Replay.ReplayStartMs) * 0.001;
}

int32_t ReplayTicksPerRecord(int32_t speed) {
  return 19 / std::clamp(speed, 1, 10);
}

int ReadReplayPacket(uint8_t* buffer, int room) {
  if (--Replay.ReplayPacingCounter > 0) return 0;
  const int32_t speed = forms::Form1 ? forms::Form1->ReplaySpeedUD->Position() : 6;
  Replay.ReplayPacingCounter = ReplayTicksPerRecord(speed);

  Recording.RecordedBytes = Replay.ReadPosition;
  if (Replay.ReadPosition >= Replay.ReplayFileSize) {
    // An empty file ends even a continuous replay: there is nothing to go round.
    if (Recording.CurrentRecordingType != kRecordingReplayLoop || Replay.ReplayFileSize == 0)
      return StopReplay();
    Replay.ReadPosition = 0;
    Recording.RecordedBytes = 0;
  }
  if (Recording.RecordingFile < 0 || room < kPacketOverhead) return StopReplay();

  buffer[0] = 8;
  buffer[1] = 8;
  uint8_t* record = buffer + kPacketHead;
  const int64_t recordAt = Replay.ReadPosition;
  if (!ReadAt(record, monitor::kArchiveHeaderLength)) return StopAtDamage(recordAt);
  const int n = kvlink::GetI16LE(record + monitor::archive_offset::kDataLength);
  // A length the link would refuse cannot be rebuilt: handled as a record cut short.
  if (n < 0 || n > static_cast<int>(monitor::kMaxArchiveData) || n + kPacketOverhead > room)
    return StopAtDamage(recordAt);
  const size_t length = static_cast<size_t>(n) + monitor::kArchiveOverhead;
  if (!ReadAt(record + monitor::kArchiveHeaderLength, length - monitor::kArchiveHeaderLength))
    return StopAtDamage(recordAt);
  // An archive file has no checksum: a record is taken as whole when its counts account
  // for its data and its trailer stands right after them. Anything else is damage, and
  // what follows it cannot be trusted to start a record.
  const std::span<const uint8_t> whole(record, length);
  const auto header = monitor::ReadArchiveHeader(whole, monitor::ByteOrder::Little);
  if (!monitor::CountsAddUp(header->counts, n) ||
      !monitor::TrailerFollows(whole, static_cast<size_t>(n)))
    return StopAtDamage(recordAt);
  monitor::SwapArchiveHeader(std::span<uint8_t>(record, monitor::kArchiveHeaderLength));
  const int sumAt = n + kPacketOverhead - 2;
  kvlink::PutU16LE(buffer + sumAt, kvlink::Checksum16(buffer, static_cast<size_t>(sumAt)));
  ++Replay.RecordsReplayed;
  return n + kPacketOverhead;
}

void WarnOfDamagedReplay() {
  if (Replay.DamagedRecordAt < 0) return;
  const int64_t at = Replay.DamagedRecordAt;
  // Taken first: timer steps run on while the box is open.
  Replay.DamagedRecordAt = -1;
  kvlink::ShowWarning(
      "Archive Replay Error",
      platform::Format("%c%cThe archive file %s has a damaged or incomplete record at byte %lld: "
                       "the replay stopped there after %lld records.",
                       '\r', '\n', Recording.ArchiveBaseName.c_str(), static_cast<long long>(at),
                       static_cast<long long>(Replay.RecordsReplayed)));
}

void ResetReplay() {
  Replay = {};
}

}  // namespace datafiles

namespace forms {

using datafiles::Recording;
using datafiles::Replay;

void TForm1::StartReplay(int32_t type, const char* title) {
  OpenReplayDialog->Title = title;
  if (!OpenReplayDialog->Execute()) return;
  const std::string name = OpenReplayDialog->FileName;
  std::string error;
  platform::OpenRefusal why;
  const int fd = platform::OpenRegularFile(name, &error, &why);
  // A file that cannot be opened starts nothing, and says nothing; one that is no file
  // at all (a FIFO would never end) says so.
  if (fd < 0) {
    if (why == platform::OpenRefusal::NotRegular) kvlink::ShowWarning("Replay Not Started", error);
    return;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return;
  }
  datafiles::CloseArchiveStream();
  Recording.ArchiveBaseName = name;
  Recording.RecordingFile = fd;
  Recording.StopRecordingRequest = 0;
  Recording.CurrentRecordingType = type;
  LBArchiveFileName->SetCaption(platform::Format("Archive File:  %s", name.c_str()));
  Replay.ReplayFileSize = st.st_size;
  Replay.ReadPosition = 0;
  Replay.ReplayStartMs = platform::UtcMilliseconds();
  Replay.RecordsReplayed = 0;
  Replay.DamagedRecordAt = -1;
  Recording.RecordedBytes = 0;
  EnableRecordButtons(false);
}

void TForm1::ReplayArchiveBTClick(Control*) {
  StartReplay(datafiles::kRecordingReplay, "Open Archive For Replay");
}

void TForm1::ReplayContinuousBTClick(Control*) {
  StartReplay(datafiles::kRecordingReplayLoop, "Open Archive For Continuous Replay");
}

}  // namespace forms
