// A file written from its start to its end through a buffer of its own: text in lines
// that end in CR LF, or bytes as they are (byte mode: nothing is translated). The first
// failure is kept: later writes do nothing, so that what reached the disk is a clean
// prefix of what was meant, and Close reports it. Only a regular file is opened
// (OpenStreamForWriting): a FIFO, a device or a folder at the name is refused without
// waiting.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/OpenFile.h"

namespace platform {

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();  // closes; an error at that point is lost, so call Close
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  // A file given over is closed first where it is given to, so that no stream outlives
  // its buffer.
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;

  // Created empty (WriteMode::Truncate) or written at its end (WriteMode::Append); a file
  // open here is closed first. False when it cannot be opened, `error` ("PATH: REASON")
  // and `why` (when given) saying why, as OpenFileForWriting does; the failure is kept.
  bool Open(const std::string& path, WriteMode mode, std::string* error = nullptr,
            OpenRefusal* why = nullptr);
  bool IsOpen() const { return file_ != nullptr; }

  // Text or bytes as given, no line end added.
  bool Write(std::string_view text);
  bool Write(std::span<const uint8_t> bytes);
  // `line` followed by CR LF.
  bool WriteLine(std::string_view line);
  // Hands what is buffered to the operating system.
  bool Flush();
  // Flushes and closes. False when this or any earlier write failed; `error` says why.
  bool Close(std::string* error = nullptr);

  bool Ok() const { return error_.empty(); }
  bool Failed() const { return !Ok(); }
  const std::string& Error() const { return error_; }
  // The bytes written since the open.
  int64_t Length() const { return length_; }

 private:
  void Fail(const char* what, int err);
  void CloseQuietly();

  // The stream's buffer, kept from one file to the next; the stream is always closed
  // before it goes.
  std::unique_ptr<char[]> buffer_;
  std::FILE* file_ = nullptr;
  std::string path_;
  std::string error_;
  int64_t length_ = 0;
};

}  // namespace platform
