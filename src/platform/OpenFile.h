// Opening a file that the operator named, for reading. A name can stand for anything: a
// FIFO, whose open waits for a writer that never comes; a device, which may never end;
// a folder. Such things are refused before anything is read, and nothing here waits.
#pragma once

#include <string>

namespace platform {

enum class OpenRefusal {
  None,
  CannotOpen,  // missing, no permission, a symlink loop...: the system's reason
  NotRegular,  // there, but a FIFO, a device, a socket or a folder
};

// Opens `path` read-only and close-on-exec without waiting: with O_NONBLOCK, refusing
// whatever is not a regular file, then back to blocking reads. Returns the descriptor,
// or -1 with `error` ("PATH: REASON", when given) and `why` (when given) set.
int OpenRegularFile(const std::string& path, std::string* error, OpenRefusal* why = nullptr);

}  // namespace platform
