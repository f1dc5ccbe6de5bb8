// Opening a file that the operator named, for reading or for writing. A name can stand
// for anything: a FIFO, whose open waits for a writer (or a reader) that never comes; a
// device, which may never end or may swallow what is written; a folder. Such things are
// refused before anything is read or written, and nothing here waits.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

enum class OpenRefusal {
  None,
  CannotOpen,  // missing, no permission...: the system's reason
  NotRegular,  // there, but a FIFO, a device, a socket, a folder or a symlink loop
};

// Opens `path` read-only and close-on-exec without waiting: with O_NONBLOCK, refusing
// whatever is not a regular file, then back to blocking reads. Returns the descriptor,
// or -1 with `error` ("PATH: REASON", when given) and `why` (when given) set.
int OpenRegularFile(const std::string& path, std::string* error, OpenRefusal* why = nullptr);

// True when something that is not a regular file (a FIFO, a device, a folder...) is at
// `path`, with `error` ("PATH: not a regular file (KIND)", when given) set: a name that
// is no file to be replaced or written. False for a regular file, for a missing name and
// for a symlink loop, which a save replaces as it would any symlink.
bool HoldsNoRegularFile(const std::string& path, std::string* error);

enum class WriteMode {
  Truncate,  // created, or emptied
  Append,    // created, or written at its end
  Keep,      // created, or left as it is (to measure it, say)
};

// Opens `path` write-only and close-on-exec without waiting, created (mode 0666 less the
// umask) when missing: with O_NONBLOCK, refusing whatever is not a regular file before
// it is emptied or written, then back to blocking writes. Returns the descriptor, or -1
// with `error` ("PATH: REASON", when given) and `why` (when given) set.
int OpenFileForWriting(const std::string& path, WriteMode mode, std::string* error,
                       OpenRefusal* why = nullptr);

// The same as a stream in byte mode (fclose closes the descriptor); nullptr on failure.
std::FILE* OpenStreamForWriting(const std::string& path, WriteMode mode, std::string* error,
                                OpenRefusal* why = nullptr);

}  // namespace platform
