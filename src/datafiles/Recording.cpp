#include "datafiles/Recording.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "datafiles/Replay.h"
#include "forms/Forms.h"
#include "link/HostClock.h"
#include "link/Warning.h"
#include "platform/Format.h"
#include "platform/OpenFile.h"

namespace datafiles {

RecordingState Recording;

namespace {

std::string Reason(int err) {
  return std::strerror(err);
}

void MarkWriteFailure(const std::string& why) {
  if (Recording.WriteFailureEpisode) return;
  Recording.WriteFailureEpisode = true;
  Recording.WriteWarningDue = true;
  Recording.WriteWarningText =
      platform::Format("%c%cCould not write to the archive file %s: %s", '\r', '\n',
                       Recording.ArchiveFileName.c_str(), why.c_str());
}

// Size of an open file by fstat: an append open's position says nothing until written.
bool FileSize(int fd, off_t* size) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return false;
  *size = st.st_size;
  return true;
}

}  // namespace

bool OpenArchiveStream(const std::string& path, bool append, std::string* error) {
  CloseArchiveStream();
  auto fail = [&](std::string why) {
    Recording.OpenError = why;
    if (error) *error = std::move(why);
    return false;
  };
  // A FIFO or a device at the name is refused without waiting.
  std::string failure;
  const int fd = platform::OpenFileForWriting(
      path, append ? platform::WriteMode::Append : platform::WriteMode::Truncate, &failure);
  // "PATH: REASON": the messages name the file themselves.
  if (fd < 0) return fail(failure.substr(std::min(failure.size(), path.size() + 2)));
  // Always appending: after a failed record is cut back, the next one goes at the
  // new end, not at the offset the failed write left behind.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_APPEND) != 0) {
    const int err = errno;
    ::close(fd);
    return fail(Reason(err));
  }
  Recording.RecordingFile = fd;
  return true;
}

void CloseArchiveStream() {
  if (Recording.RecordingFile < 0) return;
  ::close(Recording.RecordingFile);
  Recording.RecordingFile = -1;
}

bool AppendArchiveRecord(const uint8_t* bytes, size_t length) {
  const int fd = Recording.RecordingFile;
  if (fd < 0) {
    MarkWriteFailure(Recording.OpenError.empty() ? std::string("the file is not open")
                                                 : Recording.OpenError);
    return false;
  }
  off_t before = 0;
  if (!FileSize(fd, &before)) {
    MarkWriteFailure(Reason(errno));
    return false;
  }
  // Every byte of the record goes to the system, or none stays in the file.
  size_t done = 0;
  while (done < length) {
    const ssize_t n = ::write(fd, bytes + done, length - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    const int err = n < 0 ? errno : ENOSPC;
    if (done > 0 && ::ftruncate(fd, before) != 0) {
      // The cut failed too: the file may end in part of a record; say so.
      MarkWriteFailure(Reason(err) + " (and the partial record could not be removed)");
      return false;
    }
    MarkWriteFailure(Reason(err));
    return false;
  }
  Recording.WriteFailureEpisode = false;
  return true;
}

std::string TimedArchiveName(int32_t type, const std::string& base) {
  const auto& t = kvlink::HostClock.HostDateTime;
  if (type == kRecordingOneHour)
    return platform::Format("%s%02d_%03d.%03d", base.c_str(), t.year % 100, t.dayOfYear, t.hour);
  return platform::Format("%s%02d.%03d", base.c_str(), t.year % 100, t.dayOfYear);
}

void ResetRecording() {
  CloseArchiveStream();
  Recording = {};
}

}  // namespace datafiles

namespace forms {

using datafiles::Recording;

void TForm1::EnableRecordButtons(bool on) {
  for (toolkit::Button* b :
       {BTRecordArchive, BTRecord1Hour, BTRecord1Day, ReplayArchiveBT, ReplayContinuousBT})
    b->SetEnabled(on);
}

void TForm1::BTRecordArchiveClick(Control*) {
  RecordArchiveDialog->Title = "Record Continuous Archive";
  if (!RecordArchiveDialog->Execute()) return;
  const std::string name = RecordArchiveDialog->FileName;
  std::string why;
  if (!datafiles::OpenArchiveStream(name, false, &why)) {
    kvlink::ShowWarning("Archive File Error",
                        platform::Format("%c%cCould not create the archive file %s: %s", '\r', '\n',
                                         name.c_str(), why.c_str()));
    return;
  }
  Recording.ArchiveFileName = name;
  LBArchiveFileName->SetCaption(platform::Format("Archive File:  %s", name.c_str()));
  Recording.CurrentRecordingType = datafiles::kRecordingContinuous;
  Recording.ArchiveFileOpen = 1;
  Recording.RecordedBytes = 0;
  EnableRecordButtons(false);
}

void TForm1::StartTimedRecording(int32_t type, const char* title) {
  RecordArchiveDialog->Title = title;
  if (!RecordArchiveDialog->Execute()) return;
  Recording.ArchiveBaseName = RecordArchiveDialog->FileName;
  Recording.CurrentRecordingType = type;
  PrepareTimedArchive();
  EnableRecordButtons(false);
}

void TForm1::BTRecord1HourClick(Control*) {
  StartTimedRecording(datafiles::kRecordingOneHour, "Record 1 Hour Archive");
}

void TForm1::BTRecord1DayClick(Control*) {
  StartTimedRecording(datafiles::kRecordingOneDay, "Record 1 Day Archive");
}

void TForm1::PrepareTimedArchive() {
  const int32_t type = Recording.CurrentRecordingType;
  Recording.ArchiveFileName = datafiles::TimedArchiveName(type, Recording.ArchiveBaseName);
  const char* label = type == datafiles::kRecordingOneHour ? "1 Hour Archive File:  %s"
                                                           : "24 Hour Archive File:  %s";
  LBArchiveFileName->SetCaption(platform::Format(label, Recording.ArchiveFileName.c_str()));
  // Created when missing, and measured; the first record opens it again (and says so
  // when it cannot).
  const int fd =
      platform::OpenFileForWriting(Recording.ArchiveFileName, platform::WriteMode::Keep, nullptr);
  if (fd < 0) {
    // No file to measure: an earlier recording's size must not stay on show.
    Recording.RecordedBytes = 0;
    return;
  }
  struct stat st;
  if (::fstat(fd, &st) == 0) Recording.RecordedBytes = st.st_size;
  ::close(fd);
}

int32_t TForm1::OpenTimedArchive() {
  const int32_t type = Recording.CurrentRecordingType;
  if (Recording.ArchiveFileOpen != 0 ||
      (type != datafiles::kRecordingOneHour && type != datafiles::kRecordingOneDay))
    return 0;
  PrepareTimedArchive();
  // A file that cannot be opened is tried again by the next record.
  if (!datafiles::OpenArchiveStream(Recording.ArchiveFileName, true, nullptr)) return 0;
  Recording.ArchiveFileOpen = 1;
  return 1;
}

void TForm1::CloseArchiveOnNewMinute() {
  const int32_t minute = kvlink::HostClock.HostDateTime.minute;
  if (minute == Recording.LastArchiveMinute) return;
  Recording.LastArchiveMinute = minute;
  if (Recording.ArchiveFileOpen == 1) {
    datafiles::CloseArchiveStream();
    Recording.ArchiveFileOpen = 0;
  }
}

void TForm1::BTStopRecordClick(Control*) {
  if (Recording.CurrentRecordingType != datafiles::kRecordingOff) {
    Recording.CurrentRecordingType = datafiles::kRecordingOff;
    datafiles::CloseArchiveStream();
    Recording.ArchiveFileOpen = 0;
    Recording.WriteFailureEpisode = false;
  }
  EnableRecordButtons(true);
  datafiles::WarnOfDamagedReplay();
}

void TForm1::ShowRecordingStatus() {
  std::string text;
  switch (Recording.CurrentRecordingType) {
    case datafiles::kRecordingOff:
      text = "Recording:  OFF";
      break;
    case datafiles::kRecordingContinuous:
      text = "Recording:  Archive File";
      break;
    case datafiles::kRecordingOneHour:
      text = "Recording:  1 Hour Archive";
      CloseArchiveOnNewMinute();
      break;
    case datafiles::kRecordingOneDay:
      text = "Recording:  24 Hour Archive";
      CloseArchiveOnNewMinute();
      break;
    case datafiles::kRecordingReplay:
      text = platform::Format("Replay Archive:  %5.3lf secs", datafiles::ReplaySeconds());
      break;
    case datafiles::kRecordingReplayLoop:
      text =
          platform::Format("Continuous Archive Replay:  %5.3lf secs", datafiles::ReplaySeconds());
      break;
    default:
      break;
  }
  LBRecordStatus->SetCaption(text);
  TSRecord->SetCaption(text);
  // One box per run of failed writes; taken first, so that a step entered again
  // while the box is open shows no second one.
  if (Recording.WriteWarningDue) {
    Recording.WriteWarningDue = false;
    kvlink::ShowWarning("Archive Write Error", Recording.WriteWarningText);
  }
}

void TForm1::ShowArchiveFileSize() {
  LBArchiveFileSize->SetCaption(
      platform::Format("File Size:  %8ld K", static_cast<long>(Recording.RecordedBytes / 1024)));
}

}  // namespace forms
