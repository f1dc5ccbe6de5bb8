/*
 * Opens, writes and closes the archive file that records are appended to, and runs the page's
 * record buttons and status line. Continuous recording truncates a file the user names. The hour
 * and day kinds keep a base name, build a timed name from the host clock, and OpenTimedArchive
 * opens that name for appending while no file is open. ShowRecordingStatus closes a timed file at
 * each minute change and shows the warning that a failed append prepared. Only one warning is
 * prepared per run of failures.
 */
#include "datafiles/Recording.h"

#include <algorithm>
#include <cstring>

#include "datafiles/Replay.h"
#include "forms/Forms.h"
#include "link/HostClock.h"
#include "link/Warning.h"
#include "platform/Format.h"
#include "platform/RecordFile.h"

namespace datafiles {

RecordingState Recording;

namespace {

// Only the first failure of a run stores its text. Later ones are ignored until a good append or a
// stop clears WriteFailureEpisode.
void MarkWriteFailure(const std::string& why) {
  if (Recording.WriteFailureEpisode) return;
  Recording.WriteFailureEpisode = true;
  Recording.WriteWarningDue = true;
  Recording.WriteWarningText =
      platform::Format("%c%cCould not write to the archive file %s: %s", '\r', '\n',
                       Recording.ArchiveFileName.c_str(), why.c_str());
}

}  // namespace

bool OpenArchiveStream(const std::string& path, bool append, std::string* error) {
  // Any open stream is closed first, so a failed open leaves the earlier file closed rather than
  // still in use.
  CloseArchiveStream();
  // A FIFO or a device at the name is refused without waiting.
  std::string failure;
  const int fd = platform::OpenRecordFile(
      path, append ? platform::WriteMode::Append : platform::WriteMode::Truncate, &failure);
  if (fd < 0) {
    // "PATH: REASON": the messages name the file themselves.
    std::string why = failure.substr(std::min(failure.size(), path.size() + 2));
    // Kept so that appends made while no file is open report why the open failed.
    Recording.OpenError = why;
    if (error) *error = std::move(why);
    return false;
  }
  Recording.RecordingFile = fd;
  return true;
}

void CloseArchiveStream() {
  platform::CloseRecordFile(&Recording.RecordingFile);
}

bool AppendArchiveRecord(std::span<const uint8_t> record) {
  // With a negative descriptor, each record fails and marks the stored open error, or a general
  // reason when there is none.
  if (Recording.RecordingFile < 0) {
    MarkWriteFailure(Recording.OpenError.empty() ? std::string("the file is not open")
                                                 : Recording.OpenError);
    return false;
  }
  const platform::AppendResult result = platform::AppendRecord(Recording.RecordingFile, record);
  if (!result) {
    std::string why = std::strerror(result.error);
    // The cut failed too: the file may end in part of a record; say so.
    if (result.partLeft) why += " (and the partial record could not be removed)";
    MarkWriteFailure(why);
    return false;
  }
  // A good write ends the failure run, so the next failure warns again.
  Recording.WriteFailureEpisode = false;
  return true;
}

// Example: a base of "arc" with two-digit year 07, day of year 45 and hour 9 gives "arc07_045.009"
// for an hour file or "arc07.045" for a day file.
std::string TimedArchiveName(int32_t type, const std::string& base) {
  const auto& t = kvlink::HostClock.HostDateTime;
  if (type == kRecordingOneHour)
    return platform::Format("%s%02d_%03d.%03d", base.c_str(), t.year % 100, t.dayOfYear, t.hour);
  return platform::Format("%s%02d.%03d", base.c_str(), t.year % 100, t.dayOfYear);
}

void ResetRecording() {
  // The stream is closed before the state is cleared, since clearing would lose its descriptor.
  CloseArchiveStream();
  Recording = {};
}

}  // namespace datafiles

namespace forms {

using datafiles::Recording;

// The three record buttons and the two replay buttons are switched together.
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
  // Passing false truncates any existing file at that name.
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
  // The size count starts at zero because the file was just truncated.
  Recording.RecordedBytes = 0;
  EnableRecordButtons(false);
}

void TForm1::StartTimedRecording(int32_t type, const char* title) {
  RecordArchiveDialog->Title = title;
  if (!RecordArchiveDialog->Execute()) return;
  Recording.ArchiveBaseName = RecordArchiveDialog->FileName;
  Recording.CurrentRecordingType = type;
  // No file is opened here; OpenTimedArchive opens the timed name for appending.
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
  // when it cannot). With no file to measure, an earlier recording's size must not stay
  // on show.
  Recording.RecordedBytes = platform::MeasureRecordFile(Recording.ArchiveFileName).value_or(0);
}

// Returns 1 only when it opens the file now. It returns 0 when a file is already open, the kind is
// not timed, or the open fails.
int32_t TForm1::OpenTimedArchive() {
  const int32_t type = Recording.CurrentRecordingType;
  if (Recording.ArchiveFileOpen != 0 ||
      (type != datafiles::kRecordingOneHour && type != datafiles::kRecordingOneDay))
    return 0;
  // The name is rebuilt from the host clock at each open, so after a minute close a new hour or
  // day gives a new file, and RecordedBytes shows that file's size.
  PrepareTimedArchive();
  // A file that cannot be opened is tried again by the next record.
  if (!datafiles::OpenArchiveStream(Recording.ArchiveFileName, true, nullptr)) return 0;
  Recording.ArchiveFileOpen = 1;
  return 1;
}

// Storing the minute makes later calls in the same minute return at once, so an open file is
// closed once per minute change.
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
  // The stream is closed only while something records, but the buttons are enabled and
  // WarnOfDamagedReplay is called in every case.
  if (Recording.CurrentRecordingType != datafiles::kRecordingOff) {
    Recording.CurrentRecordingType = datafiles::kRecordingOff;
    datafiles::CloseArchiveStream();
    Recording.ArchiveFileOpen = 0;
    // Clearing the run lets a later recording warn of its own first failure.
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
      // This status step is what closes a timed file at each minute change.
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
    // An unknown kind leaves both captions empty.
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
  // Example: 1536000 recorded bytes shows as 1500 K; the division truncates.
  LBArchiveFileSize->SetCaption(
      platform::Format("File Size:  %8ld K", static_cast<long>(Recording.RecordedBytes / 1024)));
}

}  // namespace forms
