// Files that grow by whole records, such as an archive: each record reaches the system
// whole, or the file is cut back to where it ended before it, so that a reader never
// meets part of one. Also the write-everything loop that every descriptor writer shares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/OpenFile.h"

namespace platform {

// Hands all `count` bytes to the system, writing again after a signal or a part taken.
// 0 when all went; else the errno of the write that failed (ENOSPC for one that took
// nothing), with `written` (when given) saying how many went before it.
int WriteAll(int fd, const void* bytes, size_t count, size_t* written = nullptr);

// Opens `path` as OpenFileForWriting does (Truncate or Append), with every write going
// to the file's end: after a failed record is cut back, the next one goes at the new
// end, not at the offset the failed write left behind. Returns the descriptor, or -1
// with `error` ("PATH: REASON", when given) set.
int OpenRecordFile(const std::string& path, WriteMode mode, std::string* error);

// How an append went: `error` 0 when the record was written whole; else the system's
// reason, and `partLeft` when the file could not be cut back either and may end in
// part of the record.
struct AppendResult {
  int error = 0;
  bool partLeft = false;
  explicit operator bool() const { return error == 0; }
};

// Appends `record` whole to the file open on `fd` (from OpenRecordFile), or leaves the
// file as long as it was before.
AppendResult AppendRecord(int fd, std::span<const uint8_t> record);

// The size of the file at `path`, which is created empty when missing (WriteMode::Keep);
// nothing when it cannot be opened or is no regular file.
std::optional<int64_t> MeasureRecordFile(const std::string& path);

// Closes `*fd` when it is open, and marks it closed (-1).
void CloseRecordFile(int* fd);

}  // namespace platform
