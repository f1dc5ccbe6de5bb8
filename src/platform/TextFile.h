// Text and whole-file helpers. Text files end their lines in CR LF (one written line by
// line is a platform::OutputFile). Whole-file saves go to a temporary file in the same
// folder that is synced and then renamed over the target, so that a failure leaves the
// old file as it was and no half-written one. A save killed before its rename leaves its
// temporary file; the next save of the same name removes it.
#pragma once

#include <string>
#include <string_view>

#include "platform/OpenFile.h"

namespace platform {

// Replaces `path` with `bytes` atomically. On failure returns false, says why in
// `error` (when given), removes the temporary file and leaves `path` untouched.
// A new file gets the mode 0666 less the umask; a replaced file keeps its mode. Only a
// regular file is replaced: a FIFO, a device or a folder at `path` is refused.
bool WriteFileAtomic(const std::string& path, const std::string& bytes, std::string* error);

// Reads the whole file as bytes. On failure returns false, says why, and leaves
// `out` empty. Only a regular file is read: anything else is refused without waiting
// (OpenRegularFile).
bool ReadWholeFile(const std::string& path, std::string* out, std::string* error);
// The same for at most the first `limit` bytes; `why` (when given) tells a file that
// could not be opened from one refused as no regular file.
bool ReadFileHead(const std::string& path, std::size_t limit, std::string* out, std::string* error,
                  OpenRefusal* why = nullptr);

// Appends `line` and CR LF to `text`: for building a file that WriteFileAtomic saves.
void AppendCrLfLine(std::string* text, std::string_view line);

}  // namespace platform
