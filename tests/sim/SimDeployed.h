// The simulated logger as it stands deployed: what kvlogger-sim is unless told --bare.
// Its status reports all eight serial ports, seven analog inputs and four pumps; its
// setup (Real Time Mode) has a CTD on port 1, a GPS on port 2, a fluorometer on port 3
// and a pump on port 4; while it samples in Real Time Mode it streams a record of its
// logger ID (2) every second with the instruments' lines; and it holds three runs of the
// same instruments, as run files the host can upload and extract.
//
// The library's SimLogger stays the bare logger the tests are written against; a test
// or the program makes it this one with MakeDeployed().
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/SimData.h"
#include "sim/SimLogger.h"
#include "sim/SimRuns.h"

namespace sim {

// What the instruments send for record `made` (from 0) stamped `stamp` (logger clock,
// local wall-clock seconds): channels 1..9 of a data record. Port 1 a CTD line with a
// negative temperature, port 2 an NMEA $GPGGA sentence with its checksum, port 3 (every
// other record) a line with brackets and trailing blanks; every line ends in CR LF.
std::array<std::string, 9> InstrumentLines(uint32_t made, int32_t stamp);

// The stream of a sampling deployed logger: one record a second of InstrumentLines.
DataStream InstrumentStream();

// The deployed logger's status and setup; the host port at `baud`, 8N1.
LoggerModel DeployedModel(int baud);

// Its model, and a service step that streams InstrumentStream() while the logger is
// Sampling in Real Time Mode (after Begin Sample, or from a start in state 6) and stops
// the stream when it leaves either (Stop, a stop text, a new setup). While it streams,
// the status reports the ports' rates and growing file sizes. Reset to defaults brings
// back the deployed setup.
void MakeDeployed(SimLogger& logger);

// Three runs (1, 2 and 3: moored, profile and moored) ending before `loggerClock`, each
// a run file of a summary, the instruments' archive records and a battery record.
std::vector<SimRun> DeployedRuns(int32_t loggerClock);

}  // namespace sim
