// Upload Logger Data: the batch of run files, one request at a time from the pacing
// step, every block acknowledged as it comes, each finished file checked and extracted.
#include "datafiles/Upload.h"

#include <filesystem>
#include <system_error>

#include "datafiles/ExtractRunFile.h"
#include "datafiles/RunDirectory.h"
#include "datafiles/UploadBlockRecord.h"
#include "forms/HostMain.h"
#include "link/Commands.h"
#include "link/PortSlots.h"
#include "link/ReceiveStep.h"
#include "link/Warning.h"
#include "platform/Clock.h"
#include "platform/Format.h"

namespace datafiles {

UploadBatchState Upload;

void ResetUpload() {
  Upload = {};
}

uint32_t ProgressDivisor(uint32_t expected) {
  uint32_t divisor = 1;
  while (expected / divisor > 3200) divisor *= 10;
  return divisor;
}

int64_t StallMilliseconds(int baud) {
  constexpr int64_t kBlockBits = 10360;
  return kBlockBits * 1000 / (baud > 0 ? baud : 1) + 4500;
}

}  // namespace datafiles

namespace forms {

using datafiles::RunDirectory;
using datafiles::Upload;

namespace {

std::string UploadErrorCaption(int32_t runNumber) {
  return platform::Format("Run.%03d - File Upload Error", runNumber);
}

std::string UploadPath() {
  return Upload.UploadFolder + "/" + Upload.UploadFileName;
}

// The batch ends on the host: nothing more is requested.
void EndBatch() {
  Upload.UploadFilesRemaining = 0;
  Upload.UploadRequestPending = 0;
  Upload.ExtractingFlag = 0;
  Upload.UploadCancelRequested = 0;
}

// The logger port hung up and every byte that came before it has been handed on: no
// block will come any more. A block already drained from the device waits in the port
// or, behind another packet, in the receive buffer; a step under way (a box opened from
// inside it) may hold one too.
bool LoggerPortGone() {
  const platform::SerialPort& port = kvlink::PortSlots[kvlink::kLoggerSlot].port;
  const kvlink::ReceiveState& receive = kvlink::Receive;
  return port.Vanished() && port.Buffered() == 0 && !receive.StepRunning &&
         (receive.ReceiveFill == 0 || receive.Settled);
}

// Cancel was asked of a file that has stopped coming, which would never reach its end
// block: once one block's time and a margin went by without a block, it ends as that
// end block would.
bool CancelledFileStalled() {
  if (!Upload.UploadCancelRequested || !Upload.UploadFile.IsOpen()) return false;
  const int64_t silentMs = platform::UtcMilliseconds() - Upload.LastFileActivityMs;
  return silentMs >
         datafiles::StallMilliseconds(kvlink::PortSlots[kvlink::kLoggerSlot].lineSettings.baud);
}

bool NonEmptyFileAt(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) > 0 &&
         !ec;
}

}  // namespace

void TForm1::BTUploadClick(Control*) {
  StartRunUpload();
}

void TForm1::StartRunUpload() {
  if (Upload.UploadFilesRemaining != 0) {
    kvlink::ShowWarning("Unable to comply", "Upload in progress");
    return;
  }
  if (ExtractFilesRG->ItemIndex() < 0) {
    kvlink::ShowWarning("Unable to comply", "Please Select the File Types To Be Extracted");
    return;
  }
  Upload.ExtractOption = ExtractFilesRG->ItemIndex();

  // Each line carries the index of its entry: after the list was emptied and entries
  // came again, line j need not be entry j.
  RunDirectory.RunSelected.fill(0);
  int32_t count = 0;
  int32_t marked = -1;
  for (int line = 0; line < LBProfiles->Count(); ++line) {
    const int index = LBProfiles->Number(line);
    if (!LBProfiles->Selected(line) || index < 0 || index >= RunDirectory.RunDirectoryCount)
      continue;
    if (RunDirectory.RunSizes[index] == 0) continue;
    RunDirectory.RunSelected[index] = 1;
    marked = index;
    count += 1;
  }
  if (count == 0) return;

  LogSaveDialog->FileName =
      count == 1 ? platform::Format("run.%03d", RunDirectory.RunNumbers[marked]) : "run.xxx";
  LogSaveDialog->Title = "Save Logger File";
  if (!LogSaveDialog->Execute()) return;
  std::error_code ec;
  Upload.UploadFolder = std::filesystem::current_path(ec).string();
  Upload.UploadFilesRemaining = count;
  // A Cancel pressed while no batch ran must not cut this one short.
  Upload.UploadCancelRequested = 0;
  Upload.CurrentRunIndex = -1;
}

void TForm1::UploadPacingStep() {
  // A modal box opened below lets the timers run: the step does not start again
  // until it has returned, so one file never gets two requests or two prompts.
  if (Upload.PacingRunning) return;
  Upload.PacingRunning = true;
  struct Release {
    ~Release() { Upload.PacingRunning = false; }
  } release;

  // A batch does not wait for a logger that has gone: the file under way ends as at its
  // end block, with what came, and no further file is asked for.
  if (Upload.UploadFilesRemaining != 0 && Upload.ExtractingFlag == 0 && LoggerPortGone()) {
    if (Upload.UploadFile.IsOpen()) {
      EndUploadFile(/*lastOfBatch=*/true);
    } else {
      EndBatch();
      UpLoadRun->SetCaption("Upload Cancelled");
    }
    return;
  }
  // A Cancel pressed before the file's silence was long enough is not lost: it is looked
  // at again each second. (Not while a box from inside the receive step is up: that step
  // may be handling a block of the file.)
  if (Upload.UploadFilesRemaining != 0 && Upload.ExtractingFlag == 0 &&
      !kvlink::Receive.StepRunning && CancelledFileStalled()) {
    EndStalledFile();
    return;
  }
  if (Upload.UploadFilesRemaining != 0 && Upload.UploadIdleTicks > 2 &&
      Upload.UploadIdleTicks < datafiles::kUploadFinishedTicks) {
    if (Upload.UploadState == 1 && Upload.ExtractingFlag == 0)
      Upload.UploadRequestPending = 0;
    else if (Upload.UploadState != 1)
      Upload.UploadIdleTicks = 0;
  }
  if (Upload.UploadFilesRemaining != 0 && Upload.UploadRequestPending == 0 &&
      Upload.ExtractingFlag == 0) {
    Upload.UploadRequestPending = 1;
    Upload.UploadIdleTicks = 0;
    const int32_t r = RequestNextRunUpload();
    if (r == 2) {
      UpLoadRun->SetCaption("Upload Cancelled");
    } else if (r == 6) {
      TTimeout->SetEnabled(true);
      Upload.UploadIdleTicks = 0;
    }
  }
}

int32_t TForm1::RequestNextRunUpload() {
  // A run passed over counts as done; true when it was the last, which ends the batch as
  // its end block would, nothing of it left pending for the next.
  auto skip = [this](int32_t i) {
    RunDirectory.RunSelected[i] = 0;
    Upload.UploadFilesRemaining -= 1;
    if (Upload.UploadFilesRemaining != 0) return false;
    Upload.UploadState = 0;
    EndBatch();
    UpLoadRun->SetCaption("Upload is Complete");
    Upload.UploadIdleTicks = datafiles::kUploadFinishedTicks;
    return true;
  };
  for (;;) {
    int32_t i = 0;
    while (i < datafiles::kMaxRuns && RunDirectory.RunSelected[i] != 1) ++i;
    if (i == datafiles::kMaxRuns) return 0;

    Upload.UploadState = 1;
    Upload.UploadIdleTicks = 0;
    Upload.CurrentRunNumber = RunDirectory.RunNumbers[i];
    Upload.UploadFileName = platform::Format("run.%03d", Upload.CurrentRunNumber);
    const std::string path = UploadPath();

    // Every file of a batch asks, the last one and the one of a one-file batch too: run
    // numbers start again after the logger's memory is cleared, so an older deployment's
    // file may bear this name. (The save dialog does not ask: only its folder is taken.)
    toolkit::Answer answer = toolkit::Answer::Yes;
    if (NonEmptyFileAt(path))
      answer = toolkit::MessageBox(
          platform::Format("File %s Exists ... Overwrite ?\n\n%cYes = Overwrite File\n%cNo = "
                           "Skip file\n%cCancel = Abort Upload",
                           Upload.UploadFileName.c_str(), '\t', '\t', '\t'),
          "", toolkit::Buttons::YesNoCancel, toolkit::Icon::None);
    if (answer == toolkit::Answer::Cancel) {
      EndBatch();
      return 2;
    }
    if (answer == toolkit::Answer::No) {
      if (skip(i)) return 0;
      continue;
    }

    if (Upload.UploadFile.IsOpen()) Upload.UploadFile.Close();
    // A FIFO or a device at the name is refused without waiting, and said so.
    std::string error;
    platform::OpenRefusal why;
    if (!Upload.UploadFile.Open(path, platform::WriteMode::Truncate, &error, &why)) {
      // With no file there is nowhere to put a block: nothing is asked of the logger for
      // it. Something else at this one run's name leaves the others of the batch to go;
      // any other failure would meet them all, and the batch ends here.
      const bool notRegular = why == platform::OpenRefusal::NotRegular;
      std::string text = "The Run File could not be Created";
      if (notRegular) text += ": " + error;
      kvlink::ShowWarning(UploadErrorCaption(Upload.CurrentRunNumber), text);
      if (!notRegular) {
        EndBatch();
        return 2;
      }
      if (skip(i)) return 0;
      continue;
    }
    Upload.UploadWriteFailed = false;
    Upload.UploadExpectedBytes = RunDirectory.RunSizes[i];
    Upload.UploadProgressDivisor = datafiles::ProgressDivisor(Upload.UploadExpectedBytes);
    UpLoadPB->SetMax(
        static_cast<int32_t>(Upload.UploadExpectedBytes / Upload.UploadProgressDivisor));
    Upload.UploadState = 1;
    Upload.UploadReceivedBytes = 0;
    kvlink::SendCommandWithArgs(kvlink::kLoggerSlot, kvlink::CmdRequestUpload,
                                static_cast<int16_t>(Upload.CurrentRunNumber), 0);
    Upload.UploadIdleTicks = 0;
    Upload.DuplicateBlocks = 0;
    // A new file's first block is never a repeat of the previous file's end block.
    Upload.LastBlockNumber.reset();
    if (i != Upload.CurrentRunIndex) Upload.LastFileActivityMs = platform::UtcMilliseconds();
    Upload.CurrentRunIndex = i;
    return 6;
  }
}

void TForm1::HandleUploadBlock() {
  const auto block = datafiles::DecodeUploadBlock(kvlink::Receive.ReceivedUploadBlock);
  if (!block || !Upload.UploadFile.IsOpen()) return;
  kvlink::SendCommandWithArgs(kvlink::kLoggerSlot, kvlink::CmdAckBlock,
                              static_cast<int16_t>(block->blockNumber),
                              Upload.UploadCancelRequested ? 2 : 1);
  Upload.UploadIdleTicks = 0;
  Upload.LastFileActivityMs = platform::UtcMilliseconds();

  if (block->HasData() && Upload.LastBlockNumber == block->blockNumber) {
    Upload.DuplicateBlocks += 1;
  } else if (block->HasData()) {
    Upload.UploadState = 2;
    WriteUploadData(block->data.first(static_cast<size_t>(block->count)));
    UpLoadPB->SetPosition(
        static_cast<int32_t>(Upload.UploadReceivedBytes / Upload.UploadProgressDivisor));
    UpLoadRun->SetCaption(Upload.UploadFileName);
    UpLoadSize->SetCaption(platform::Format("File Size:  %1ld K",
                                            static_cast<long>(Upload.UploadReceivedBytes / 1024)));
    CSError->SetCaption(
        platform::Format("Duplicate Packets:  %1ld", static_cast<long>(Upload.DuplicateBlocks)));
  } else if (block->IsEnd()) {
    EndUploadFile();
  }
  Upload.LastBlockNumber = block->blockNumber;
}

void TForm1::WriteUploadData(std::span<const uint8_t> data) {
  if (Upload.UploadWriteFailed) return;
  Upload.UploadFile.Write(data);
  Upload.UploadFile.Flush();
  if (!Upload.UploadFile.Failed()) {
    Upload.UploadReceivedBytes += static_cast<uint32_t>(data.size());
    return;
  }
  // The file keeps what reached it; the batch ends at this file's end block.
  Upload.UploadWriteFailed = true;
  Upload.UploadCancelRequested = 1;
  kvlink::ShowWarning(UploadErrorCaption(Upload.CurrentRunNumber),
                      "The Run File could not be Written");
}

void TForm1::EndUploadFile(bool lastOfBatch) {
  Upload.UploadState = 0;
  CloseUploadFile();
  Upload.ExtractingFlag = 1;
  Upload.UploadRequestPending = 0;
  Upload.UploadFilesRemaining -= 1;

  const int32_t i = Upload.CurrentRunIndex;
  const bool listed = i >= 0 && i < datafiles::kMaxRuns;
  const uint32_t expected = listed ? RunDirectory.RunSizes[i] : Upload.UploadReceivedBytes;
  // Cut short by the operator's own Cancel: no fault of the link, and no whole run to
  // extract. (A failed write also asks the logger to stop; it has said so already, and
  // its file goes on as any short one.)
  const bool cutByCancel = Upload.UploadCancelRequested && !Upload.UploadWriteFailed &&
                           expected > Upload.UploadReceivedBytes;
  if (cutByCancel) {
    kvlink::ShowWarning("Upload Cancelled",
                        platform::Format("The upload was cancelled: %s is partial (%lu of %s), "
                                         "kept as received and not extracted",
                                         UploadPath().c_str(),
                                         static_cast<unsigned long>(Upload.UploadReceivedBytes),
                                         platform::CountOf(expected, "byte", "bytes").c_str()));
  } else if (expected > Upload.UploadReceivedBytes) {
    kvlink::ShowWarning(UploadErrorCaption(Upload.CurrentRunNumber),
                        "File Sent is Smaller than Expected");
  } else if (expected < Upload.UploadReceivedBytes) {
    kvlink::ShowWarning(UploadErrorCaption(Upload.CurrentRunNumber),
                        "File Sent is Bigger than Expected");
  }
  if (listed) RunDirectory.RunSelected[i] = 0;

  // Into the batch's folder, whatever folder another dialog made current meanwhile.
  if (!cutByCancel)
    datafiles::ExtractRunFile(UploadPath(), Upload.ExtractOption, Upload.UploadFolder);

  Upload.ExtractingFlag = 0;
  if (Upload.UploadFilesRemaining == 0) {
    UpLoadRun->SetCaption("Upload is Complete");
    Upload.UploadIdleTicks = datafiles::kUploadFinishedTicks;
  }
  if (Upload.UploadCancelRequested || lastOfBatch) {
    EndBatch();
    UpLoadRun->SetCaption("Upload Cancelled");
  }
}

void TForm1::CloseUploadFile() {
  if (Upload.UploadFile.IsOpen()) Upload.UploadFile.Close();
  TTimeout->SetEnabled(false);
}

void TForm1::BTCancelUploadClick(Control*) {
  Upload.UploadCancelRequested = 1;
  if (CancelledFileStalled()) EndStalledFile();
}

void TForm1::EndStalledFile() {
  // The logger still waits for the acknowledgement of a block that never came whole, and
  // would stay in Upload: it is sent the Stop button's stop, which it obeys in any state,
  // before the box below waits for OK.
  BTStopClick(nullptr);
  EndUploadFile();
}

void TForm1::TTimeoutTimer(Control*) {
  if (Upload.UploadIdleTicks == datafiles::kUploadFinishedTicks) {
    TTimeout->SetEnabled(false);
    Upload.UploadIdleTicks = 0;
  } else if (Upload.ExtractingFlag == 0) {
    Upload.UploadIdleTicks += 1;
  }
}

}  // namespace forms
