#include "platform/TextFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/OpenFile.h"
#include "platform/RecordFile.h"

namespace platform {
namespace {

std::string Why(const std::string& path, const char* what, int err) {
  return path + ": " + what + ": " + std::strerror(err);
}

void SetError(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

constexpr char kTempSuffix[] = ".tmp.XXXXXX";
constexpr size_t kTempRandomLength = 6;

// The part of `path` after its folder.
std::string BaseOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// `name` is what mkostemp makes of `base` and the suffix.
bool IsTempNameOf(const std::string& name, const std::string& base) {
  const std::string stem = base + ".tmp.";
  if (name.size() != stem.size() + kTempRandomLength || name.compare(0, stem.size(), stem) != 0)
    return false;
  for (size_t i = stem.size(); i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// Removes the temporary files that saves of `path` killed before their rename left
// behind. A save holds a lock on its temporary file until the rename, and the system
// lets go of it when the process dies: a file whose lock can be taken belongs to no
// save that is still running.
void RemoveLeftoverTemps(const std::string& path) {
  const std::string folder = FolderOf(path);
  const std::string base = BaseOf(path);
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> leftovers;
  while (const dirent* entry = ::readdir(dir))
    if (IsTempNameOf(entry->d_name, base)) leftovers.push_back(folder + "/" + entry->d_name);
  ::closedir(dir);
  for (const std::string& leftover : leftovers) {
    const int fd = ::open(leftover.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlink(leftover.c_str());
    ::close(fd);
  }
}

mode_t ModeForNewFile() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool WriteFileAtomic(const std::string& path, const std::string& bytes, std::string* error) {
  if (path.empty()) {
    SetError(error, "no file named");
    return false;
  }
  // A FIFO, a device or a folder at the name is the operator's, not a file to replace.
  if (HoldsNoRegularFile(path, error)) return false;
  struct stat old;
  mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 0777) : ModeForNewFile();

  RemoveLeftoverTemps(path);
  std::vector<char> temp(path.begin(), path.end());
  temp.insert(temp.end(), kTempSuffix, kTempSuffix + sizeof kTempSuffix);  // with the NUL
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    SetError(error, Why(path, "cannot create a temporary file", errno));
    return false;
  }
  // Held until the rename, so that another save's clean-up leaves this file alone.
  ::flock(fd, LOCK_EX);
  auto abandon = [&](const char* what, int err) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.data());
    SetError(error, Why(path, what, err));
    return false;
  };
  if (const int err = WriteAll(fd, bytes.data(), bytes.size())) return abandon("cannot write", err);
  if (::fchmod(fd, mode) != 0) return abandon("cannot set the mode", errno);
  if (::fsync(fd) != 0) return abandon("cannot sync", errno);
  if (::rename(temp.data(), path.c_str()) != 0) return abandon("cannot replace", errno);
  // Closed only now, to keep the lock up to the rename; fsync has reported whatever
  // error the writes met.
  ::close(fd);

  // The rename itself lasts once the folder is synced; a failure here changes nothing
  // the caller could act on.
  int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool ReadWholeFile(const std::string& path, std::string* out, std::string* error) {
  return ReadFileHead(path, std::numeric_limits<std::size_t>::max(), out, error);
}

bool ReadFileHead(const std::string& path, std::size_t limit, std::string* out, std::string* error,
                  OpenRefusal* why) {
  out->clear();
  const int fd = OpenRegularFile(path, error, why);
  if (fd < 0) return false;
  char buf[65536];
  while (out->size() < limit) {
    ssize_t n = ::read(fd, buf, std::min(sizeof buf, limit - out->size()));
    if (n > 0) {
      out->append(buf, static_cast<size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      int err = errno;
      ::close(fd);
      out->clear();
      SetError(error, Why(path, "cannot read", err));
      return false;
    }
  }
  ::close(fd);
  return true;
}

void AppendCrLfLine(std::string* text, std::string_view line) {
  text->append(line);
  text->append("\r\n");
}

}  // namespace platform
