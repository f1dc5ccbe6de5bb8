#include "datafiles/ExtractFile.h"

namespace datafiles {

namespace {
constexpr size_t kBufferBytes = 1 << 16;
}

bool ExtractFile::Create(const std::string& path, std::string* error, platform::OpenRefusal* why) {
  file_.reset(platform::OpenStreamForWriting(path, platform::WriteMode::Truncate, error, why));
  failed_ = false;
  length_ = 0;
  if (!file_) return false;
  // The buffer is ours: given none, the C library picks its own size (the disk's block,
  // 4 KiB) whatever size is asked for, and a large extraction makes a write per block.
  // It is kept for the next file, and the stream, declared after it, goes first.
  if (!buffer_) buffer_ = std::make_unique<char[]>(kBufferBytes);
  std::setvbuf(file_.get(), buffer_.get(), _IOFBF, kBufferBytes);
  return true;
}

void ExtractFile::Write(std::span<const uint8_t> bytes) {
  Write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void ExtractFile::Write(const char* text, size_t length) {
  if (!file_ || failed_ || length == 0) return;
  if (std::fwrite(text, 1, length, file_.get()) != length) {
    failed_ = true;
    return;
  }
  length_ += static_cast<int64_t>(length);
}

void ExtractFile::Flush() {
  if (file_ && !failed_ && std::fflush(file_.get()) != 0) failed_ = true;
}

bool ExtractFile::Close() {
  if (!file_) return !failed_;
  Flush();
  if (std::fclose(file_.release()) != 0) failed_ = true;
  return !failed_;
}

}  // namespace datafiles

namespace datafiles {

std::string OutputPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + '/' + name;
}

}  // namespace datafiles
