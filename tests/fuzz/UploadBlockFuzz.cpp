// Any upload blocks for a run being written, with Cancel and the pacing step between
// them: never a crash, nothing but plain files written into the folder, and the run file
// holds exactly the bytes counted as received once it is closed.
//
// Input: 4 bytes, the size the directory lists (little-endian); then steps, each an op
// byte and the 1036 bytes of a block that follow (padded).
//   op bit 0: Cancel Upload pressed before the block; bit 1: a pacing step after it.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "datafiles/RunDirectory.h"
#include "datafiles/Upload.h"
#include "forms/Forms.h"
#include "link/ByteOrder.h"
#include "link/ReceiveStep.h"
#include "platform/Clock.h"
#include "support/FuzzStart.h"

namespace {
platform::ManualClock gClock(1175781789000);
// The run files' folder.
std::filesystem::path Folder() {
  return fuzzing::ScratchFolder("upload");
}

void CheckFile() {
  const auto& up = datafiles::Upload;
  if (up.UploadWriteFailed) return;
  std::error_code ec;
  const auto onDisk = std::filesystem::file_size(Folder() / "run.001", ec);
  if (!ec && onDisk != up.UploadReceivedBytes) abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  forms::TForm1& main = fuzzing::StartWindowsOnce({.timeZone = "UTC", .clock = &gClock});
  if (size < 4) return 0;
  // A finished run file is extracted beside itself: start each input from an empty folder.
  for (const auto& entry : std::filesystem::directory_iterator(Folder()))
    std::filesystem::remove_all(entry.path());
  main.ClearRunDirectory();
  datafiles::ResetUpload();
  auto& dir = datafiles::RunDirectory;
  dir.RunNumbers[0] = 1;
  dir.RunSizes[0] = kvlink::GetU32LE(data);
  dir.RunSelected[0] = 1;
  dir.RunDirectoryCount = 1;
  auto& up = datafiles::Upload;
  up.UploadFolder = Folder().string();
  up.UploadFilesRemaining = 1;
  main.UploadPacingStep();

  auto& store = kvlink::Receive.ReceivedUploadBlock;
  size_t at = 4;
  while (at < size) {
    const uint8_t op = data[at++];
    if (op & 1) main.BTCancelUploadClick(nullptr);
    store.fill(0);
    const size_t n = std::min(store.size(), size - at);
    std::memcpy(store.data(), data + at, n);
    at += n;
    main.HandleUploadBlock();
    if (op & 2) main.UploadPacingStep();
    if (up.UploadFilesRemaining < 0 || up.UploadFilesRemaining > 1) abort();
  }
  main.CloseUploadFile();
  CheckFile();
  // The run file and what its extraction wrote, all plain files in the folder.
  for (const auto& entry : std::filesystem::directory_iterator(Folder()))
    if (!entry.is_regular_file()) abort();
  return 0;
}
