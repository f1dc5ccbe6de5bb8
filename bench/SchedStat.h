// A thread's own account in the scheduler (/proc/thread-self/schedstat): how long it
// ran on a processor and how long it waited, ready to run, for one, in nanoseconds
// since it began. Over a stretch of wall time their differences tell what the thread
// did with it from what a busy machine kept from it; the rest is the time it slept by
// its own choice (a wait for its next timer, a call that blocks).
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

namespace bench {

class SchedStat {
 public:
  struct Times {
    uint64_t ranNs = 0;
    uint64_t waitedNs = 0;  // ready to run, no processor free for it
  };

  // Opens the file of the thread that makes it: reads give that thread's times,
  // whichever thread reads.
  SchedStat() : fd_(::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC)) {}
  ~SchedStat() {
    if (fd_ >= 0) ::close(fd_);
  }
  SchedStat(const SchedStat&) = delete;
  SchedStat& operator=(const SchedStat&) = delete;

  // False when the file could not be read (a kernel built without it).
  bool Ok() const {
    Times t;
    return Read(t);
  }
  // One pread at offset 0: the kernel writes the figures afresh at every read.
  bool Read(Times& t) const {
    char text[96];
    const ssize_t n = fd_ < 0 ? -1 : ::pread(fd_, text, sizeof text - 1, 0);
    if (n <= 0) return false;
    text[n] = '\0';
    unsigned long long ran = 0, waited = 0;
    if (std::sscanf(text, "%llu %llu", &ran, &waited) != 2) return false;
    t.ranNs = ran;
    t.waitedNs = waited;
    return true;
  }

 private:
  int fd_;
};

}  // namespace bench
