// One output file of an extraction (and an upload's run file), written in byte mode
// through a buffer. The first failed write is kept: later writes do nothing, so that
// what reached the disk is a clean prefix of what was meant.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "platform/OpenFile.h"

namespace datafiles {

class ExtractFile {
 public:
  // Creates `path` empty (or empties it); false when it cannot be created or is no
  // regular file (a FIFO, a device, a folder: refused without waiting), `error` and
  // `why` (when given) saying why, as OpenFileForWriting does.
  bool Create(const std::string& path, std::string* error = nullptr,
              platform::OpenRefusal* why = nullptr);
  bool IsOpen() const { return file_ != nullptr; }
  void Write(std::span<const uint8_t> bytes);
  void Write(const char* text, size_t length);
  // Hands what is buffered to the operating system.
  void Flush();
  // False when a write, the flush or the close failed.
  bool Close();
  bool Failed() const { return failed_; }
  // The bytes written so far.
  int64_t Length() const { return length_; }

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  // The stream's buffer: declared first, so that it goes after the stream is closed.
  std::unique_ptr<char[]> buffer_;
  std::unique_ptr<std::FILE, Closer> file_;
  bool failed_ = false;
  int64_t length_ = 0;
};

}  // namespace datafiles

namespace datafiles {

// `name` in `folder`, joined with '/'; an empty folder leaves the bare name (the current
// folder).
std::string OutputPath(const std::string& folder, const std::string& name);

}  // namespace datafiles
