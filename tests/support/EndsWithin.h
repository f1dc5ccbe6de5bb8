// A bound on a step that could wait for ever (an open() of a FIFO, a read of a device):
// the step runs in a forked child that SIGALRM ends when it is not done in time, so a
// test that finds the fault fails instead of hanging.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>

namespace testsupport {

// True when `step` returned within `seconds` in a child process. What the step changed
// stays in the child: run it again in the test to look at its effects.
inline bool EndsWithin(unsigned seconds, const std::function<void()>& step) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    ::alarm(seconds);  // the default action ends the child, whatever it is waiting in
    step();
    ::_exit(0);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace testsupport
