#include "platform/OpenFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

const char* KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

int Refuse(const std::string& path, OpenRefusal kind, const std::string& reason, std::string* error,
           OpenRefusal* why) {
  if (error != nullptr) *error = path + ": " + reason;
  if (why != nullptr) *why = kind;
  return -1;
}

int CannotOpen(const std::string& path, int err, std::string* error, OpenRefusal* why) {
  return Refuse(path, OpenRefusal::CannotOpen, std::string("cannot open: ") + std::strerror(err),
                error, why);
}

int NotRegular(const std::string& path, const char* kind, std::string* error, OpenRefusal* why) {
  return Refuse(path, OpenRefusal::NotRegular, std::string("not a regular file (") + kind + ")",
                error, why);
}

int NotRegular(const std::string& path, mode_t mode, std::string* error, OpenRefusal* why) {
  return NotRegular(path, KindOf(mode), error, why);
}

// A look or an open that failed. A symlink loop is a name that is there but leads to no
// file, as a FIFO or a folder is no file: it is refused as they are, not passed over as
// a missing file would be.
int LookFailed(const std::string& path, int err, std::string* error, OpenRefusal* why) {
  if (err == ELOOP) return NotRegular(path, "a symlink loop", error, why);
  return CannotOpen(path, err, error, why);
}

// The checks after an open: a regular file still, and blocking again.
int KeepIfRegular(const std::string& path, int fd, std::string* error, OpenRefusal* why) {
  auto drop = [fd](int result) {
    ::close(fd);
    return result;
  };
  struct stat st;
  if (::fstat(fd, &st) != 0) return drop(CannotOpen(path, errno, error, why));
  if (!S_ISREG(st.st_mode)) return drop(NotRegular(path, st.st_mode, error, why));
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
    return drop(CannotOpen(path, errno, error, why));
  return fd;
}

}  // namespace

int OpenRegularFile(const std::string& path, std::string* error, OpenRefusal* why) {
  if (why != nullptr) *why = OpenRefusal::None;
  // A look first, so that a device is not even opened (opening some has effects of its
  // own); the descriptor is looked at again below, as the name may change meanwhile.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return LookFailed(path, errno, error, why);
  if (!S_ISREG(st.st_mode)) return NotRegular(path, st.st_mode, error, why);

  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return LookFailed(path, errno, error, why);
  return KeepIfRegular(path, fd, error, why);
}

bool HoldsNoRegularFile(const std::string& path, std::string* error) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return false;
  NotRegular(path, st.st_mode, error, nullptr);
  return true;
}

int OpenFileForWriting(const std::string& path, WriteMode mode, std::string* error,
                       OpenRefusal* why) {
  if (why != nullptr) *why = OpenRefusal::None;
  // What is there already is looked at first, so that a device is not even opened; a
  // missing name is created below. A name that changes meanwhile into a FIFO or a device
  // is caught by the descriptor's own look: O_TRUNC does nothing to either.
  if (HoldsNoRegularFile(path, error)) {
    if (why != nullptr) *why = OpenRefusal::NotRegular;
    return -1;
  }

  int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  if (mode == WriteMode::Truncate) flags |= O_TRUNC;
  if (mode == WriteMode::Append) flags |= O_APPEND;
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return LookFailed(path, errno, error, why);
  return KeepIfRegular(path, fd, error, why);
}

std::FILE* OpenStreamForWriting(const std::string& path, WriteMode mode, std::string* error,
                                OpenRefusal* why) {
  const int fd = OpenFileForWriting(path, mode, error, why);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, mode == WriteMode::Append ? "ab" : "wb");
  if (file == nullptr) {
    const int err = errno;
    ::close(fd);
    CannotOpen(path, err, error, why);
  }
  return file;
}

}  // namespace platform
