/*
 * Runs the application headless under test: a manual clock, TZ set for the run, and a fresh
 * temporary folder as the current folder. The constructor starts the application and seeds each
 * main-window timer's next deadline. Run then steps the clock 5 ms at a time and ticks timers that
 * are due. The destructor undoes everything in reverse. ComMapping sets a KVHOST_COMn variable for
 * its lifetime.
 */
#include "support/AppHarness.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

#include "app/Application.h"

namespace testsupport {

AppHarness::AppHarness(const std::string& tz, int64_t startMs,
                       const std::function<void(const std::string& folder)>& prepare)
    : clock(startMs) {
  // The old TZ is saved so the destructor can restore or unset it.
  if (const char* old = getenv("TZ")) {
    hadTz_ = true;
    oldTz_ = old;
  }
  if (!tz.empty()) setenv("TZ", tz.c_str(), 1);
  // The time zone is reloaded so the new TZ takes effect.
  platform::ReloadTimeZone();
  platform::SetClock(&clock);

  namespace fs = std::filesystem;
  oldFolder_ = fs::current_path().string();
  char tmpl[] = "/tmp/kvhost-test-XXXXXX";
  if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
  folder = tmpl;
  fs::current_path(folder);
  if (prepare) prepare(folder);

  app::StartApplication();
  const int64_t now = clock.UtcMilliseconds();
  forms::TForm1& f = main();
  // Each timer is first due one interval after start.
  next10_ = now + f.Timer10ms->Interval();
  next1000_ = now + f.Timer1000ms->Interval();
  next475_ = now + f.Timer475ms->Interval();
  nextTimeout_ = now + f.TTimeout->Interval();
}

AppHarness::~AppHarness() {
  app::StopApplication();
  platform::SetClock(nullptr);
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::current_path(oldFolder_, ec);
  // The error_code overloads keep the destructor from throwing.
  fs::remove_all(folder, ec);
  if (hadTz_)
    setenv("TZ", oldTz_.c_str(), 1);
  else
    unsetenv("TZ");
  platform::ReloadTimeZone();
}

toolkit::Form& AppHarness::form(const std::string& name) {
  toolkit::Form* f = app::FindForm(name);
  if (!f) throw std::runtime_error("no form " + name);
  return *f;
}

void AppHarness::Run(int64_t ms) {
  const int64_t end = clock.UtcMilliseconds() + ms;
  auto due = [&](toolkit::Timer* t, int64_t& next) {
    const int64_t now = clock.UtcMilliseconds();
    // A disabled timer keeps pushing its deadline back, so once re-enabled it waits a full
    // interval.
    if (!t->Enabled()) {
      next = now + t->Interval();
      return;
    }
    if (now >= next) {
      next = now + t->Interval();
      t->Tick();
    }
  };
  // The loop ends early if the toolkit has terminated.
  while (clock.UtcMilliseconds() < end && !toolkit::Terminated()) {
    clock.Advance(5);
    forms::TForm1& f = main();
    // The order the timers were enabled in at start-up.
    due(f.Timer10ms, next10_);
    due(f.Timer1000ms, next1000_);
    due(f.Timer475ms, next475_);
    due(f.TTimeout, nextTimeout_);
    if (between) between();
  }
}

bool AppHarness::RunUntil(const std::function<bool()>& done, int64_t ms) {
  // done is checked before every 5 ms step and once more at the end.
  for (int64_t t = 0; t < ms; t += 5) {
    if (done()) return true;
    Run(5);
  }
  return done();
}

ComMapping::ComMapping(int com, const std::string& device)
    : var_("KVHOST_COM" + std::to_string(com)) {
  setenv(var_.c_str(), device.c_str(), 1);
}

ComMapping::~ComMapping() {
  unsetenv(var_.c_str());
}

}  // namespace testsupport
