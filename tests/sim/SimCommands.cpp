/*
 * Answers the host's one-shot commands by registering one handler per command code with the
 * SimLogger, plus a service step. All of them share one Pending through a shared_ptr, so that
 * state lives as long as the lambdas that hold it. The handlers change the logger's state at once.
 * The service step runs on each service and ends a monitor visit or a sleep once its time has
 * come. Stop cancels a sleep.
 */
#include "sim/SimCommands.h"

#include <memory>

#include "sim/SimLogger.h"

namespace sim {

namespace {

// What the commands leave running until their time comes.
struct Pending {
  bool sleeping = false;
  int64_t wakeAt = 0;  // logger clock, local wall-clock seconds
  bool inMonitor = false;
  int64_t monitorEndsMs = 0;
  bool wasSilent = false;  // the silence fault as it was before the visit
};

void SetSilent(SimLogger& sim, bool silent) {
  Faults f = sim.GetFaults();
  f.silent = silent;
  sim.SetFaults(f);
}

}  // namespace

void InstallCommandAnswers(SimLogger& sim, platform::Clock& clock) {
  // The lambdas hold sim and clock by reference, so both must outlive the installed handlers.
  auto pending = std::make_shared<Pending>();
  sim.SetHandler(kCmdStop, [&sim, pending](const ReceivedCommand&) {
    pending->sleeping = false;
    sim.SetState(kStateStandby);
  });
  sim.SetHandler(kCmdClearMemory, [&sim](const ReceivedCommand&) {
    sim.Update([](LoggerModel& m) { m.status.freeMemory = m.status.totalMemory; });
  });
  sim.SetHandler(kCmdSetLoggerId, [&sim](const ReceivedCommand& c) {
    sim.Update([&c](LoggerModel& m) { m.status.loggerId = c.arg16; });
  });
  sim.SetHandler(kCmdSleepUntil, [&sim, pending](const ReceivedCommand& c) {
    pending->sleeping = true;
    pending->wakeAt = c.arg32;
    sim.SetState(kStateSleeping);
  });
  sim.SetHandler(kCmdExitToMonitor, [&sim, &clock, pending](const ReceivedCommand&) {
    // The silence is recorded only on entry; a repeated exit during a visit would otherwise record
    // the forced silence. A repeat does extend the visit.
    if (!pending->inMonitor) pending->wasSilent = sim.GetFaults().silent;
    pending->inMonitor = true;
    pending->monitorEndsMs = clock.UtcMilliseconds() + kMonitorSilenceMs;
    pending->sleeping = false;
    SetSilent(sim, true);
  });
  sim.AddServiceStep([&sim, &clock, pending] {
    // A monitor visit ends by the UTC milliseconds of the clock, while a sleep ends by the
    // logger's own clock in seconds, compared with Arg32.
    if (pending->inMonitor && clock.UtcMilliseconds() >= pending->monitorEndsMs) {
      pending->inMonitor = false;
      // The silence fault goes back to what it was before the visit.
      SetSilent(sim, pending->wasSilent);
      sim.SetState(kStateStandby);
    }
    if (pending->sleeping && sim.LoggerClock() >= pending->wakeAt) {
      pending->sleeping = false;
      sim.SetState(kStateStandby);
    }
  });
}

}  // namespace sim
