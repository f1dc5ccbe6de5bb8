/*
 * Grows a file by whole records through a descriptor from OpenRecordFile, which adds O_APPEND to
 * one from OpenFileForWriting. AppendRecord measures the file by fstat, writes with WriteAll, and
 * on failure truncates back to the measured size.
 */
#include "platform/RecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// The size of an open file by fstat: an append open's position says nothing until
// written.
bool SizeOf(int fd, off_t* size) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return false;
  *size = st.st_size;
  return true;
}

}  // namespace

int WriteAll(int fd, const void* bytes, size_t count, size_t* written) {
  const auto* p = static_cast<const char*>(bytes);
  size_t done = 0;
  int err = 0;
  while (done < count) {
    const ssize_t n = ::write(fd, p + done, count - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing and reports no error counts as ENOSPC, so the loop cannot spin.
    err = n < 0 ? errno : ENOSPC;
    break;
  }
  if (written != nullptr) *written = done;
  return err;
}

int OpenRecordFile(const std::string& path, WriteMode mode, std::string* error) {
  const int fd = OpenFileForWriting(path, mode, error);
  if (fd < 0) return -1;
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_APPEND) != 0) {
    const int err = errno;
    ::close(fd);
    if (error != nullptr) *error = path + ": " + std::strerror(err);
    return -1;
  }
  return fd;
}

AppendResult AppendRecord(int fd, std::span<const uint8_t> record) {
  off_t before = 0;
  // EIO is used when fstat leaves errno 0, so the result never reads as success.
  if (!SizeOf(fd, &before)) return {errno != 0 ? errno : EIO, false};
  size_t done = 0;
  const int err = WriteAll(fd, record.data(), record.size(), &done);
  if (err == 0) return {};
  // Nothing of a record stays in the file unless all of it does.
  const bool partLeft = done > 0 && ::ftruncate(fd, before) != 0;
  return {err, partLeft};
}

std::optional<int64_t> MeasureRecordFile(const std::string& path) {
  const int fd = OpenFileForWriting(path, WriteMode::Keep, nullptr);
  if (fd < 0) return std::nullopt;
  off_t size = 0;
  const bool measured = SizeOf(fd, &size);
  ::close(fd);
  if (!measured) return std::nullopt;
  return static_cast<int64_t>(size);
}

void CloseRecordFile(int* fd) {
  // -1 marks the descriptor closed, so closing twice does nothing.
  if (*fd < 0) return;
  ::close(*fd);
  *fd = -1;
}

}  // namespace platform
