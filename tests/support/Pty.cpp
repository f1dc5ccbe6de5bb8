/*
 * Opens a pseudo-terminal master in raw, non-blocking mode and keeps the path of its slave, which
 * tests reach directly or through a symlink made by LinkAs. All reads and writes go through the
 * master descriptor and the shared FdIo loops, and a held slave descriptor can be kept alongside
 * it. HangUp closes both, and Reopen makes a fresh pair and points the same link at the new slave.
 * Termios speed constants and baud rates convert through one table.
 */
#include "support/Pty.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "support/FdIo.h"

namespace testsupport {

namespace {
struct SpeedRow {
  unsigned speed;
  int baud;
};
// Searched linearly in both directions; a speed or baud not listed here gives 0.
constexpr SpeedRow kSpeeds[] = {{B50, 50},       {B300, 300},       {B600, 600},
                                {B1200, 1200},   {B2400, 2400},     {B4800, 4800},
                                {B9600, 9600},   {B19200, 19200},   {B38400, 38400},
                                {B57600, 57600}, {B115200, 115200}, {B230400, 230400}};
}  // namespace

int SpeedToBaud(unsigned speed) {
  for (const SpeedRow& r : kSpeeds)
    if (r.speed == speed) return r.baud;
  return 0;
}

unsigned BaudToSpeed(int baud) {
  for (const SpeedRow& r : kSpeeds)
    if (r.baud == baud) return r.speed;
  return 0;
}

Pty::Pty() {
  OpenMaster();
}

Pty::~Pty() {
  ReleaseSlave();
  if (master_ >= 0) ::close(master_);
  if (!link_.empty()) ::unlink(link_.c_str());
}

void Pty::OpenMaster() {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0) throw std::runtime_error("posix_openpt failed");
  if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
    ::close(master_);
    // Reset to -1 so that a failed Reopen leaves nothing for the destructor to close a second
    // time.
    master_ = -1;
    throw std::runtime_error("grantpt/unlockpt failed");
  }
  char name[128];
  if (::ptsname_r(master_, name, sizeof name) != 0) {
    ::close(master_);
    master_ = -1;
    throw std::runtime_error("ptsname_r failed");
  }
  slavePath_ = name;
  // Non-blocking, so that ReadAvailable returns at once when nothing has come.
  int flags = ::fcntl(master_, F_GETFL);
  ::fcntl(master_, F_SETFL, flags | O_NONBLOCK);
  // The master side passes bytes through untouched.
  struct termios t;
  if (::tcgetattr(master_, &t) == 0) {
    ::cfmakeraw(&t);
    ::tcsetattr(master_, TCSANOW, &t);
  }
}

void Pty::LinkAs(const std::string& link) {
  // Only an old link is replaced: a mistyped path must not cost someone a file.
  struct stat st;
  if (::lstat(link.c_str(), &st) == 0) {
    if (!S_ISLNK(st.st_mode)) throw std::runtime_error(link + " exists and is not a link");
    ::unlink(link.c_str());
  }
  if (::symlink(slavePath_.c_str(), link.c_str()) != 0)
    throw std::runtime_error("symlink " + link + " failed");
  link_ = link;
}

void Pty::HoldSlave() {
  // A second call keeps the existing descriptor instead of opening another one.
  if (heldSlave_ >= 0) return;
  heldSlave_ = ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (heldSlave_ >= 0) {
    struct termios t;
    if (::tcgetattr(heldSlave_, &t) == 0) {
      ::cfmakeraw(&t);
      ::tcsetattr(heldSlave_, TCSANOW, &t);
    }
  }
}

void Pty::ReleaseSlave() {
  if (heldSlave_ >= 0) ::close(heldSlave_);
  heldSlave_ = -1;
}

void Pty::Write(const void* data, size_t count) {
  WriteAll(master_, data, count, "pty master");
}

std::vector<uint8_t> Pty::ReadAvailable() {
  return testsupport::ReadAvailable(master_);
}

std::vector<uint8_t> Pty::ReadFor(size_t count, int timeoutMs) {
  return testsupport::ReadFor(master_, count, timeoutMs);
}

int Pty::SlaveBaud() const {
  // On Linux the pair shares one termios: the master reports what the slave set.
  struct termios t;
  // Prefers the held slave when there is one; the master stands in otherwise.
  int fd = heldSlave_ >= 0 ? heldSlave_ : master_;
  if (::tcgetattr(fd, &t) != 0) return 0;
  // Only the output speed is read, so a slave set to B9600 reports 9600.
  return SpeedToBaud(::cfgetospeed(&t));
}

void Pty::HangUp() {
  ReleaseSlave();
  if (master_ >= 0) ::close(master_);
  // Marked closed so that the destructor and a later Reopen do not close it again.
  master_ = -1;
}

void Pty::Reopen() {
  if (master_ >= 0) HangUp();
  OpenMaster();
  // The new slave can have a different path, so the old link is replaced to point at it.
  if (!link_.empty()) LinkAs(link_);
}

}  // namespace testsupport
