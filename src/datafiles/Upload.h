// The upload of run files from the logger: the batch, the file being written, and the
// figures the page shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/OutputFile.h"

namespace datafiles {

// The idle count of a batch that has just finished.
inline constexpr int32_t kUploadFinishedTicks = 999999;

struct UploadBatchState {
  int32_t UploadState = 0;           // 0 idle, 1 requested, 2 receiving
  int32_t UploadFilesRemaining = 0;  // not 0: a batch runs
  int32_t UploadRequestPending = 0;
  int32_t UploadIdleTicks = 0;  // TTimeout ticks since the last request or block
  int32_t ExtractingFlag = 0;
  int32_t UploadCancelRequested = 0;
  int32_t ExtractOption = 0;  // the item of ExtractFilesRG when the batch started
  int32_t CurrentRunNumber = 0;
  // The run-table index of the file requested last; -1 before the first of a batch.
  int32_t CurrentRunIndex = -1;
  std::string UploadFolder;
  std::string UploadFileName;
  platform::OutputFile UploadFile;  // open from a file's request to its end block
  // A write to UploadFile failed: nothing more goes to it.
  bool UploadWriteFailed = false;
  uint32_t UploadExpectedBytes = 0;
  uint32_t UploadReceivedBytes = 0;
  uint32_t UploadProgressDivisor = 1;
  // None after each new request, so that no first block is taken for a repeat.
  std::optional<uint16_t> LastBlockNumber;
  int32_t DuplicateBlocks = 0;
  // When the current file last had a block, or its first request (ms, the program's
  // clock).
  int64_t LastFileActivityMs = 0;
  // The pacing step is under way (a modal box it opened lets timers run).
  bool PacingRunning = false;
};
extern UploadBatchState Upload;

void ResetUpload();

// The progress divisor for a file of `expected` bytes: a power of ten that brings the
// bar's maximum to at most 3200.
uint32_t ProgressDivisor(uint32_t expected);

// How long Cancel waits for a block before it ends a stalled batch on the host: one
// block's wire time at `baud` and 4.5 s.
int64_t StallMilliseconds(int baud);

}  // namespace datafiles
