// A thread's own account in the scheduler: how long it ran on a processor (its CPU
// clock) and how long it waited, ready to run, for one (the second figure of
// /proc/thread-self/schedstat), in nanoseconds since it began. Over a stretch of wall
// time their differences tell what the thread did with it from what a busy machine
// kept from it; the rest is the time it slept (a wait for its next timer, a call that
// blocks) or was held up with its virtual processor. The run time comes from the CPU
// clock, exact to the moment: the file's first figure leaves out the slice running
// when it is read, up to a scheduler tick (4 ms).
#pragma once

#include <fcntl.h>
#include <pthread.h>
#include <time.h>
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

  // The thread that makes it: reads give that thread's times, whichever thread reads.
  SchedStat()
      : fd_(::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC)),
        clockOk_(pthread_getcpuclockid(pthread_self(), &clock_) == 0) {}
  ~SchedStat() {
    if (fd_ >= 0) ::close(fd_);
  }
  SchedStat(const SchedStat&) = delete;
  SchedStat& operator=(const SchedStat&) = delete;

  // False when a figure could not be read (a kernel built without the file). The file
  // is read with one pread at offset 0: the kernel writes it afresh at every read.
  bool Read(Times& t) const {
    char text[96];
    const ssize_t n = fd_ < 0 ? -1 : ::pread(fd_, text, sizeof text - 1, 0);
    timespec ran{};
    if (n <= 0 || !clockOk_ || clock_gettime(clock_, &ran) != 0) return false;
    text[n] = '\0';
    unsigned long long fileRan = 0, waited = 0;
    if (std::sscanf(text, "%llu %llu", &fileRan, &waited) != 2) return false;
    t.ranNs = static_cast<uint64_t>(ran.tv_sec) * 1000000000u + static_cast<uint64_t>(ran.tv_nsec);
    t.waitedNs = waited;
    return true;
  }

 private:
  int fd_;
  clockid_t clock_{};
  bool clockOk_;
};

}  // namespace bench
