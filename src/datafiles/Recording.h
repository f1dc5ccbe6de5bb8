// Archive recording: the records HandleDataPacket accepts, handed on through the
// monitor's record sink (connected by app/), appended to one continuous file or to one
// file per hour or per day, as the host holds them (header in host order). The state of
// the recording and of its stream lives here.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "datafiles/RecordingTypes.h"

namespace datafiles {

struct RecordingState {
  int32_t CurrentRecordingType = kRecordingOff;
  // The archive stream's descriptor; -1 while none is open.
  int RecordingFile = -1;
  int32_t ArchiveFileOpen = 0;
  std::string ArchiveBaseName;
  std::string ArchiveFileName;
  // 64-bit: a one-day archive can pass 2 GiB.
  int64_t RecordedBytes = 0;
  int32_t LastArchiveMinute = -1;
  int32_t StopRecordingRequest = 0;
  // A run of failed writes, from the first failure to the next good write or Stop:
  // the operator is told once per run, by the next status step.
  bool WriteFailureEpisode = false;
  bool WriteWarningDue = false;
  std::string WriteWarningText;
  // Why the stream last failed to open.
  std::string OpenError;
};
extern RecordingState Recording;

// Appends one record to the open stream and hands it to the system
// (platform::AppendRecord). A failed or short write cuts the file back to its length
// before the record and marks the failure for the next status step; false then (and
// with no stream).
bool AppendArchiveRecord(std::span<const uint8_t> record);

// One-hour: "%s%02d_%03d.%03d" of base, year % 100, day of year, hour; one-day:
// "%s%02d.%03d" of base, year % 100, day of year. From the host clock's local time.
std::string TimedArchiveName(int32_t type, const std::string& base);

// Opens the stream: created empty, or appended to. False when it cannot be opened;
// `error` says why.
bool OpenArchiveStream(const std::string& path, bool append, std::string* error);
// Closes the stream when one is open.
void CloseArchiveStream();

// The stream closed and the state back to its start.
void ResetRecording();

}  // namespace datafiles
