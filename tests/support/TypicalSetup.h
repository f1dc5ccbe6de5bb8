// A setup as a moored logger in service holds one, for the tests and the fuzz seeds
// that want a whole record: moored, four instrument ports and two pumps on, once-per-hour
// samples, and every field but the time source (the spare bytes included) off the
// simulated logger's start values, so that a record taken or echoed whole is told from
// one left as it was.
// Header only: the simulator's encoder writes it.
#pragma once

#include "sim/SimEncoder.h"

namespace testsupport {

// The host port at 19200.
inline sim::SetupFields TypicalSetup() {
  sim::SetupFields f;
  f.mode = 1;
  f.spare4 = {0xDE, 0xAD, 0xBE, 0xEF};
  f.oncePerHourMask = 0x00080102u;
  f.delaySeconds = 5;
  f.sampleSeconds = 120;
  f.intervalSeconds = 36000000;
  f.baud = {19200, 0, 4800, 0, 0, 0, 0, 0, 115200};
  f.portType = {0, 1, 3, 0, 0, 0, 0, 7, 11};
  f.dataBits = {8, 7, 7, 8, 8, 8, 8, 7, 8};
  f.parity = {0, 0, 2, 0, 0, 0, 0, 0, 0};
  f.cutOff.fill(110);
  f.analogState = {0, 1, 2, 0, 0, 0, 0, 1};
  f.pumpState = {1, 0, 0, 11};
  f.spare168 = {0x16, 0x80};
  f.analogRateHz = 4;
  f.outputFormat = 11;
  f.spare176 = {1, 2, 3, 4};
  f.autoStart = 1;
  f.spare182 = {0xFF, 0, 0xFF, 0};
  f.spare188 = {0x18, 0x8F};
  return f;
}

}  // namespace testsupport
