// Extraction of a run file into the files of its run: one raw file per logger port,
// analog, battery and time-stamp files, the archive file of re-packed records, the
// summary text and the debug trace "log.dat". Called by Parse Run Files and by the
// upload after each finished run file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "datafiles/RunFileRecord.h"
#include "platform/OutputFile.h"

namespace datafiles {

// ExtractOption: 1 = the archive plus the raw files; any other value the archive only.
inline constexpr int32_t kExtractArchivePlusRaw = 1;

// The output slots, in ExtractOutputFiles.
enum ExtractSlot : int {
  kSlotPort1 = 0,  // .. kSlotPort1 + 7 for port 8
  kSlotAnalog = 8,
  kSlotBattery = 9,
  kSlotTimeStamp = 10,
  kSlotArchive = 11,
  kExtractSlots = 12,
};

struct ExtractOutput {
  platform::OutputFile file;
  bool warned = false;  // one warning per file per extraction
};

struct ExtractionState {
  std::array<ExtractOutput, kExtractSlots> ExtractOutputFiles{};
  // Where the output goes: empty for the current folder.
  std::string OutputFolder;
  // Each record's body is read into it; short bodies leave earlier bytes past their end.
  std::array<uint8_t, kMaxRunFileBody> RecordBuffer{};
  // The debug trace.
  platform::OutputFile ExtractLogFile;
  int32_t ExtractLogOpen = 0;
  int32_t ExtractLogLastTime = 0;
};
extern ExtractionState Extraction;

// The run number in a run file's path: the number at the start of what follows the
// last '.' of the file name (searched from its second character; without one, the
// name from its second character), blanks and a sign taken, as 16 bits. Nothing when
// no digit is there.
std::optional<int16_t> RunNumberFromPath(const std::string& path);

// Extracts the run file at `path` with `option` into `folder` (empty: the current
// folder). Everything it reports goes through ShowWarning. Sets the run number the
// upload also uses (Upload.CurrentRunNumber).
void ExtractRunFile(const std::string& path, int32_t option, const std::string& folder);

// The file of `slot`, created empty on its first need when `option` is 1; nothing when
// it is not open. A creation that fails is tried again by the next record of its kind.
platform::OutputFile* OpenExtractFile(int slot, int32_t option, const char* nameFormat,
                                      int32_t runNumber);

// Appends each channel of an archive record's data to its port or analog file, when the
// counts are none negative, add up to `dataLength`, and `data` holds them.
void SplitArchiveRecord(int32_t runNumber, int16_t dataLength, const std::array<int16_t, 9>& counts,
                        std::span<const uint8_t> data);

// Debug trace codes: an ARCHIVE HXMUX record (with its time stamp), the end of the run file.
inline constexpr int32_t kLogArchiveRecord = 998;
inline constexpr int32_t kLogEndOfRun = 999;
void WriteExtractLog(int32_t code, int32_t size, int32_t time);

void ResetExtraction();

// `name` in `folder`, joined with '/'; an empty folder leaves the bare name (the current
// folder).
std::string OutputPath(const std::string& folder, const std::string& name);

}  // namespace datafiles
