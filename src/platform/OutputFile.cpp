/*
 * Writes a file through a stdio stream with a 64 KiB buffer the object owns and keeps across
 * opens. Open resets the path, the length and the kept error. Each Write, WriteLine and Flush
 * first checks Ok(), so the first failure recorded by Fail turns each later call into a false
 * no-op. Close then reports that failure.
 */
#include "platform/OutputFile.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {

namespace {
constexpr size_t kBufferBytes = 1 << 16;
}

OutputFile::~OutputFile() {
  CloseQuietly();
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : buffer_(std::move(other.buffer_)),
      file_(std::exchange(other.file_, nullptr)),
      path_(std::move(other.path_)),
      error_(std::move(other.error_)),
      length_(std::exchange(other.length_, 0)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this == &other) return *this;
  // Closed before buffer_ is replaced, since the open stream still writes into the old buffer.
  CloseQuietly();
  buffer_ = std::move(other.buffer_);
  file_ = std::exchange(other.file_, nullptr);
  path_ = std::move(other.path_);
  error_ = std::move(other.error_);
  length_ = std::exchange(other.length_, 0);
  return *this;
}

void OutputFile::CloseQuietly() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

bool OutputFile::Open(const std::string& path, WriteMode mode, std::string* error,
                      OpenRefusal* why) {
  CloseQuietly();
  error_.clear();
  path_ = path;
  length_ = 0;
  // Close-on-exec, and a FIFO or a device at the name refused without waiting.
  file_ = OpenStreamForWriting(path, mode, &error_, why);
  if (file_ == nullptr) {
    if (error != nullptr) *error = error_;
    return false;
  }
  // The buffer is ours: given none, the C library picks its own size (the disk's block,
  // 4 KiB) whatever size is asked for, and a large extraction makes a write per block.
  if (!buffer_) buffer_ = std::make_unique<char[]>(kBufferBytes);
  // setvbuf must come before any other operation on the stream, so it follows the open directly.
  std::setvbuf(file_, buffer_.get(), _IOFBF, kBufferBytes);
  return true;
}

void OutputFile::Fail(const char* what, int err) {
  // Only the first failure is kept, so an fclose failing after a failed flush leaves the flush's
  // reason.
  if (error_.empty()) error_ = path_ + ": " + what + ": " + std::strerror(err);
}

bool OutputFile::Write(std::string_view text) {
  if (!Ok()) return false;
  if (file_ == nullptr) {
    // A write with no file open records EBADF, so Ok() turns false from here on.
    Fail("cannot write", EBADF);
    return false;
  }
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
    Fail("cannot write", errno);
    return false;
  }
  // Counts bytes the stream accepted, which may still sit in the buffer.
  length_ += static_cast<int64_t>(text.size());
  return true;
}

bool OutputFile::Write(std::span<const uint8_t> bytes) {
  return Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool OutputFile::WriteLine(std::string_view line) {
  return Write(line) && Write("\r\n");
}

bool OutputFile::Flush() {
  if (!Ok()) return false;
  if (file_ != nullptr && std::fflush(file_) != 0) {
    Fail("cannot write", errno);
    return false;
  }
  return true;
}

bool OutputFile::Close(std::string* error) {
  if (file_ != nullptr) {
    Flush();
    if (std::fclose(file_) != 0) Fail("cannot write", errno);
    file_ = nullptr;
  }
  if (!Ok() && error != nullptr) *error = error_;
  return Ok();
}

}  // namespace platform
