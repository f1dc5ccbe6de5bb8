// What the fuzz targets set up once for the whole run: a scratch folder of the
// process's own, and the windows started as the program starts them. Header only: a
// fuzz target is one source over kvhost_core.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/Application.h"
#include "forms/Forms.h"
#include "platform/Clock.h"
#include "toolkit/Dialogs.h"

namespace fuzzing {

// The process's scratch folder, made on the first call (named for `name`; in memory
// where the system has a memory file system, since file operations are much of a run's
// time) and removed at exit. Every later call gives the same folder.
inline const std::string& ScratchFolder(const char* name) {
  // Never destroyed: the exit handler that removes the folder still reads it.
  static const std::string& folder = *[name] {
    const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    char path[256];
    std::snprintf(path, sizeof path, "%s/kvhost-fuzz-%s-XXXXXX", base, name);
    if (!::mkdtemp(path)) abort();
    return new std::string(path);
  }();
  static const bool removedAtExit = [] {
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    });
    return true;
  }();
  (void)removedAtExit;
  return folder;
}

struct WindowsStart {
  const char* timeZone = nullptr;          // TZ for the run; none: the environment's
  platform::ManualClock* clock = nullptr;  // the clock the target moves; none: the system's
  toolkit::Dialogs* dialogs = nullptr;     // none: the program's own service
  // The windows stopped at exit, before a scratch folder made earlier is removed (exit
  // handlers run last first).
  bool stopAtExit = false;
  void (*before)() = nullptr;  // what start-up must find: ports, folders, the environment
  void (*then)(forms::TForm1&) = nullptr;  // the target's own state over the windows
};

// Starts the windows the first time it is called (in the order of the fields above);
// the run keeps them, and later calls only give the main window.
inline forms::TForm1& StartWindowsOnce(const WindowsStart& how = {}) {
  static forms::TForm1& main = [&how]() -> forms::TForm1& {
    if (how.timeZone) {
      ::setenv("TZ", how.timeZone, 1);
      platform::ReloadTimeZone();
    }
    if (how.clock) platform::SetClock(how.clock);
    if (how.dialogs) toolkit::SetDialogs(how.dialogs);
    if (how.before) how.before();
    if (how.stopAtExit) std::atexit([] { app::StopApplication(); });
    app::StartApplication();
    if (how.then) how.then(*forms::Form1);
    return *forms::Form1;
  }();
  return main;
}

}  // namespace fuzzing
