// The program and the simulated logger on the two ends of a real pty, in one thread:
// the simulator is served after every 5 ms step of the shared clock, and COM1 is its
// link. Header only, for the test programs that link the simulator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "link/PortSlots.h"
#include "sim/SimLogger.h"
#include "support/AppHarness.h"
#include "support/ArchiveFile.h"

namespace testsupport {

struct LoggerSession {
  explicit LoggerSession(const std::string& tz = "UTC", int64_t startMs = kDefaultStartMs)
      : h(tz, startMs), sim(h.clock), com1(1, sim.SlavePath()) {
    h.between = [this] { sim.Service(); };
  }
  forms::TForm1& main() { return h.main(); }

  // Advanced User, the logger on COM1 at 9600, and its first status shown; false when
  // the port did not open or no status came within three seconds.
  bool ConnectAdvanced() {
    main().MenuAdvanced->UserClick();
    main().LoggerPortCB->UserChoose(1);
    main().LoggerSetupCB->UserChoose(6);
    if (!kvlink::IsPortOpen(0)) return false;
    return h.RunUntil([&] { return main().LBOperation->Caption() == "Standby"; }, 3000);
  }

  AppHarness h;
  sim::SimLogger sim;
  ComMapping com1;
};

// Every data record the simulator sent (a repeat once), as an archive holds it; only
// `unit`'s when it is given.
inline Bytes SentAsArchived(const sim::SimLogger& sim, int unit = -1) {
  ArchiveFileBuilder file;
  for (const sim::SentRecord& r : sim.DataLog())
    if (!r.repeat && (unit < 0 || r.unit == unit)) file.Wire(r.record);
  return file.bytes();
}

}  // namespace testsupport
