// Starts the application headless with a scripted dialogs service and a settable
// clock, and drives its timers as the event loop would, in simulated time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "forms/Forms.h"
#include "platform/Clock.h"
#include "support/ScriptedDialogs.h"
#include "toolkit/Toolkit.h"

namespace testsupport {

// 2007-04-05 14:03:09 UTC: any fixed instant will do.
constexpr int64_t kDefaultStartMs = 1175781789000;

class AppHarness {
 public:
  // Sets TZ (empty: leave it), installs the clock and dialogs, starts the application
  // in a fresh temporary folder that becomes the current folder. `prepare` runs in
  // that folder just before the start (to put files there that start-up reads).
  explicit AppHarness(const std::string& tz = "UTC", int64_t startMs = kDefaultStartMs,
                      const std::function<void(const std::string& folder)>& prepare = {});
  ~AppHarness();

  forms::TForm1& main() { return *forms::Form1; }
  toolkit::Form& form(const std::string& name);
  template <class T>
  T& find(const std::string& form, const std::string& name) {
    T* c = this->form(form).Find<T>(name);
    if (!c) throw std::runtime_error("no control " + name + " on " + form);
    return *c;
  }

  // Advances the clock in 5 ms steps, ticking every enabled timer of the main
  // window whose interval has come, in the order they were enabled; `between`
  // runs after each step (e.g. the simulated logger's service).
  void Run(int64_t ms);
  // Runs until `done` holds, at most `ms` of simulated time; true when it held.
  bool RunUntil(const std::function<bool()>& done, int64_t ms);
  std::function<void()> between;

  platform::ManualClock clock;
  ScriptedDialogs dialogs;
  std::string folder;

 private:
  std::string oldFolder_;
  std::string oldTz_;
  bool hadTz_ = false;
  int64_t next10_ = 0, next475_ = 0, next1000_ = 0, nextTimeout_ = 0;
};

// Points COM n at a path for the life of the object.
class ComMapping {
 public:
  ComMapping(int com, const std::string& device);
  ~ComMapping();

 private:
  std::string var_;
};

}  // namespace testsupport
