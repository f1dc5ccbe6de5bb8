// kvlogger-sim: a simulated HX-3 logger on a pty, for people without a logger and for
// trying the host program by hand.
//
//   kvlogger-sim --link PATH [--baud 9600] [--drift SECONDS] [options]
//
// Unless told --bare it is a deployed logger (sim/SimDeployed.h): instruments on its
// ports, a stream of their lines while it samples in Real Time Mode, three runs held.
//
// PATH becomes a symlink to the pty slave; point the host's COM port at it
// (KVHOST_COM1=PATH). SIGINT or SIGTERM removes the link and ends the program.

#include <poll.h>
#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Clock.h"
#include "sim/SimDeployed.h"
#include "sim/SimLogger.h"
#include "sim/SimRuns.h"

namespace {

volatile std::sig_atomic_t gStop = 0;

void OnSignal(int) {
  gStop = 1;
}

const char kUsage[] =
    "usage: kvlogger-sim --link PATH [options]\n"
    "A deployed HX-3 of logger ID 2: its status reports 8 serial ports, 7 analog\n"
    "inputs and 4 pumps; its setup (Real Time Mode) has a CTD on port 1, a GPS on\n"
    "port 2, a fluorometer on port 3 and a pump on port 4; after Begin Sample (or with\n"
    "--state 6) it streams a record of their lines every second until Stop; it holds\n"
    "runs 1 to 3. --bare leaves all of that out.\n"
    "  --link PATH              make PATH a symlink to the pty slave (required)\n"
    "  --bare                   no ports, instruments, stream or runs of its own: a\n"
    "                           logger that does only what the other options ask\n"
    "  --baud N                 the logger's speed (default 9600)\n"
    "  --drift SECONDS          logger clock minus PC local time at start (default 0)\n"
    "  --status-interval-ms N   status record interval, 0 for none (default 1000)\n"
    "  --data-interval-ms N     a data packet every N ms, 0 for none (default 0)\n"
    "  --data-bytes N           data bytes in each data packet (default 40, at most 4096)\n"
    "  --units LIST             stream records of these sender units, e.g. 1,2,3,4\n"
    "                           (default: the logger ID)\n"
    "  --data-delay-ms N        start the data stream N ms after the program (default 0)\n"
    "  --data-seconds N         stop the data stream after N seconds (default: never)\n"
    "  --first-unit N           one record of unit N before the stream's first\n"
    "  --state N                logger state code (default 9, Standby; 6, Sampling)\n"
    "  --run N                  run number (default -1, no run)\n"
    "  --logger-id N            logger ID (default 2; 1 with --bare)\n"
    "  --meter N                meter type (default 2, HX-3)\n"
    "  --run-stop N             run/stop switch code (default 4, Disabled)\n"
    "  --firmware M.mm          firmware version (default 7.09)\n"
    "  --noise N                N noise bytes before every packet\n"
    "  --bad-checksums          send every packet with a wrong checksum\n"
    "  --split N[:GAPMS]        send every packet in N pieces, GAPMS apart (default 50)\n"
    "  --silent                 send nothing\n"
    "  --follow-setup           move to the host-port speed of a setup the host sends\n"
    "  --runs S1,S2,...         runs 1, 2, ... of S1, S2, ... bytes of made-up data\n"
    "  --run-file N:PATH        run N holds the bytes of the file at PATH\n"
    "                           (either replaces the deployed logger's runs)\n"
    "  --listed-size N:SIZE     the directory lists run N with SIZE bytes\n"
    "  --unasked-entries        send the directory once at start, unasked\n"
    "  --upload-silence N       the first N upload requests draw nothing\n"
    "  --skip-block K           data block K (from 0) of every file never leaves\n"
    "  --duplicate-block K      data block K leaves twice\n"
    "  --ignore-ack K[:MS]      the first ack of block K is ignored, the block resent\n"
    "                           after MS (default 2000)\n"
    "  --bad-block K            data block K leaves with a bad checksum, never again\n"
    "  --block-count K:COUNT    data block K carries COUNT as its byte count\n"
    "  --first-like-previous-end  a file's first block takes the last end block's number\n"
    "  --verbose                print every command received\n";

// Succeeds only when the whole text is one number that fits in T: "9600" passes, while "9600x", "
// 9600" and "" fail. A leading "+" also fails, and so does "-1" for an unsigned T. A value out of
// T's range gives result_out_of_range and so false.
template <typename T>
bool ParseNumber(std::string_view text, T* out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, *out);
  return ec == std::errc() && p == end && !text.empty();
}

// Splits at the first dot and requires both sides to be numbers. "7.09" gives major 7 and minor 9,
// since the leading zero is just read as a digit. "7" fails for want of a dot, and "7.1.2" fails
// because "1.2" is not a whole number. The limits are checked after both parts are written.
bool ParseFirmware(std::string_view text, unsigned* major, unsigned* minor) {
  const size_t dot = text.find('.');
  if (dot == std::string_view::npos) return false;
  return ParseNumber(text.substr(0, dot), major) && ParseNumber(text.substr(dot + 1), minor) &&
         *major <= 15 && *minor <= 255;
}

// "1,2,3,4": units 0..255, at least one.
bool ParseUnits(std::string_view text, std::vector<uint8_t>* units) {
  // Clearing first means a repeated --units replaces the earlier list rather than adding to it. A
  // trailing comma ends the loop with the units read so far, so "1,2," gives 1 and 2. An empty
  // piece, as in ",1", fails in ParseNumber.
  units->clear();
  while (!text.empty()) {
    const size_t comma = text.find(',');
    unsigned u = 0;
    if (!ParseNumber(text.substr(0, comma), &u) || u > 255) return false;
    units->push_back(static_cast<uint8_t>(u));
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return !units->empty();
}

// The only speeds --baud accepts. Anything else, such as 1234, is refused with exit code 2.
bool KnownBaud(int baud) {
  for (int b : {300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400})
    if (b == baud) return true;
  return false;
}

// Holds everything the command line asks for before the logger exists. main hands options and
// faults to SimLogger and runs, listedSizes and runFaults to SimRuns. It writes the status fields
// and drift into the model through Update.
struct Args {
  sim::SimOptions options;
  sim::Faults faults;
  int64_t drift = 0;
  int state = sim::kStateStandby;
  int run = -1;
  std::optional<int> loggerId;  // unset: the model's, 2 (1 when bare)
  int meter = 2;
  int runStop = 4;
  unsigned fwMajor = 7;
  unsigned fwMinor = 9;
  bool verbose = false;
  bool bare = false;
  std::vector<sim::SimRun> runs;
  std::vector<std::pair<int, uint32_t>> listedSizes;
  sim::RunFaults runFaults;
  bool unaskedEntries = false;
  // These three fields, at any value other than their defaults, make main start the stream from a
  // service step instead of from options. firstUnit -1 means no leading record.
  int dataDelayMs = 0;
  int dataSeconds = 0;
  int firstUnit = -1;
};

// Made-up run contents that differ from block to block.
std::vector<uint8_t> RunBytes(int number, size_t size) {
  // Byte k is k*31 + k/1026 + number, kept to 8 bits, so the k/1026 term shifts the pattern by one
  // more for every full 1026 bytes. For run 1: k=0 gives 1, k=1 gives 32, and k=1026 gives
  // 31806+1+1 = 31808, which is 64 mod 256, where 63 would come without the shift.
  std::vector<uint8_t> bytes(size);
  for (size_t k = 0; k < size; ++k) bytes[k] = static_cast<uint8_t>(k * 31 + k / 1026 + number);
  return bytes;
}

// Runs are numbered from 1 in list order and appended to any runs already given, so "--runs 100,0"
// adds run 1 of 100 bytes and an empty run 2. An empty value adds nothing and still succeeds.
bool ParseRuns(std::string_view v, std::vector<sim::SimRun>* runs) {
  int number = 1;
  while (!v.empty()) {
    const size_t comma = v.find(',');
    size_t size = 0;
    if (!ParseNumber(v.substr(0, comma), &size)) return false;
    sim::SimRun r;
    r.runNumber = static_cast<int16_t>(number);
    r.file = RunBytes(number++, size);
    runs->push_back(std::move(r));
    v = comma == std::string_view::npos ? std::string_view() : v.substr(comma + 1);
  }
  return true;
}

// "A:B" into two numbers; B may be left out when `bOptional`.
template <typename A, typename B>
bool ParsePair(std::string_view v, A* a, B* b, bool bOptional = false) {
  const size_t colon = v.find(':');
  if (colon == std::string_view::npos) return bOptional && ParseNumber(v, a);
  return ParseNumber(v.substr(0, colon), a) && ParseNumber(v.substr(colon + 1), b);
}

// The number ends at the first colon and the rest is the path, so a path may itself contain
// colons. The file is read whole in binary; an empty file gives an empty run and an unopenable
// path gives false.
bool ParseRunFile(std::string_view v, std::vector<sim::SimRun>* runs) {
  const size_t colon = v.find(':');
  int number = 0;
  if (colon == std::string_view::npos || !ParseNumber(v.substr(0, colon), &number)) return false;
  std::ifstream in(std::string(v.substr(colon + 1)), std::ios::binary);
  if (!in) return false;
  sim::SimRun r;
  r.runNumber = static_cast<int16_t>(number);
  r.file.assign(std::istreambuf_iterator<char>(in), {});
  runs->push_back(std::move(r));
  return true;
}

// Returns false after printing why the arguments cannot be used.
bool ParseArgs(int argc, char** argv, Args* a) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view opt = argv[i];
    auto value = [&](std::string_view* v) {
      if (i + 1 >= argc) return false;
      *v = argv[++i];
      return true;
    };
    auto number = [&](auto* out) {
      std::string_view v;
      return value(&v) && ParseNumber(v, out);
    };
    // Flag options never change ok, so they cannot fail.
    bool ok = true;
    if (opt == "--link") {
      std::string_view v;
      ok = value(&v) && !v.empty();
      if (ok) a->options.link = std::string(v);
    } else if (opt == "--baud") {
      ok = number(&a->options.baud) && KnownBaud(a->options.baud);
    } else if (opt == "--drift") {
      ok = number(&a->drift);
    } else if (opt == "--status-interval-ms") {
      ok = number(&a->options.statusIntervalMs) && a->options.statusIntervalMs >= 0;
    } else if (opt == "--data-interval-ms") {
      ok = number(&a->options.dataIntervalMs) && a->options.dataIntervalMs >= 0;
    } else if (opt == "--data-bytes") {
      ok = number(&a->options.dataBytes) && a->options.dataBytes >= 0 &&
           a->options.dataBytes <= static_cast<int>(sim::kMaxDataBytes);
    } else if (opt == "--units") {
      std::string_view v;
      ok = value(&v) && ParseUnits(v, &a->options.dataUnits);
    } else if (opt == "--data-delay-ms") {
      ok = number(&a->dataDelayMs) && a->dataDelayMs >= 0;
    } else if (opt == "--data-seconds") {
      // Zero is refused here, even though the field's default of 0 means the stream never stops.
      ok = number(&a->dataSeconds) && a->dataSeconds > 0;
    } else if (opt == "--first-unit") {
      ok = number(&a->firstUnit) && a->firstUnit >= 0 && a->firstUnit <= 255;
    } else if (opt == "--state") {
      // These codes are limited to the int16 range because main casts them into int16 status
      // fields.
      ok = number(&a->state) && a->state >= -32768 && a->state <= 32767;
    } else if (opt == "--run") {
      ok = number(&a->run) && a->run >= -32768 && a->run <= 32767;
    } else if (opt == "--logger-id") {
      int id = 0;
      ok = number(&id) && id >= -32768 && id <= 32767;
      a->loggerId = id;
    } else if (opt == "--meter") {
      ok = number(&a->meter) && a->meter >= -32768 && a->meter <= 32767;
    } else if (opt == "--run-stop") {
      ok = number(&a->runStop) && a->runStop >= -32768 && a->runStop <= 32767;
    } else if (opt == "--firmware") {
      std::string_view v;
      ok = value(&v) && ParseFirmware(v, &a->fwMajor, &a->fwMinor);
    } else if (opt == "--noise") {
      ok = number(&a->faults.noiseBytes) && a->faults.noiseBytes >= 0;
    } else if (opt == "--follow-setup") {
      a->options.followSetup = true;
    } else if (opt == "--bad-checksums") {
      a->faults.badChecksums = true;
    } else if (opt == "--split") {
      std::string_view v;
      ok = value(&v);
      if (ok) {
        const size_t colon = v.find(':');
        // The gap is reset to 50 before parsing, so "--split 3" after an earlier "--split 3:10"
        // goes back to 50 ms. "4:20" gives 4 pieces 20 ms apart, while "0" fails the at-least-one
        // check.
        a->faults.splitGapMs = 50;
        ok = ParseNumber(v.substr(0, colon), &a->faults.splitPieces) &&
             a->faults.splitPieces >= 1 &&
             (colon == std::string_view::npos ||
              (ParseNumber(v.substr(colon + 1), &a->faults.splitGapMs) &&
               a->faults.splitGapMs >= 0));
      }
    } else if (opt == "--runs") {
      std::string_view v;
      ok = value(&v) && ParseRuns(v, &a->runs);
    } else if (opt == "--run-file") {
      std::string_view v;
      ok = value(&v) && ParseRunFile(v, &a->runs);
    } else if (opt == "--listed-size") {
      std::string_view v;
      std::pair<int, uint32_t> p;
      ok = value(&v) && ParsePair(v, &p.first, &p.second);
      // Pairs are kept and applied in main after the runs are chosen, so they reach the deployed
      // runs too. A number that matches no run changes nothing.
      a->listedSizes.push_back(p);
    } else if (opt == "--unasked-entries") {
      a->unaskedEntries = true;
    } else if (opt == "--upload-silence") {
      // These block numbers and counts are passed to SimRuns without range checks.
      ok = number(&a->runFaults.unansweredRequests);
    } else if (opt == "--skip-block") {
      ok = number(&a->runFaults.skipBlock);
    } else if (opt == "--duplicate-block") {
      ok = number(&a->runFaults.duplicateBlock);
    } else if (opt == "--ignore-ack") {
      std::string_view v;
      ok = value(&v) &&
           ParsePair(v, &a->runFaults.ignoredAckBlock, &a->runFaults.resendAfterMs, true);
    } else if (opt == "--bad-block") {
      ok = number(&a->runFaults.badChecksumBlock);
    } else if (opt == "--block-count") {
      std::string_view v;
      ok = value(&v) && ParsePair(v, &a->runFaults.countBlock, &a->runFaults.count);
    } else if (opt == "--first-like-previous-end") {
      a->runFaults.firstLikePreviousEnd = true;
    } else if (opt == "--silent") {
      a->faults.silent = true;
    } else if (opt == "--bare") {
      a->bare = true;
    } else if (opt == "--verbose") {
      a->verbose = true;
    } else if (opt == "--help" || opt == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else {
      std::fprintf(stderr, "kvlogger-sim: unknown option %s\n%s", argv[i], kUsage);
      return false;
    }
    if (!ok) {
      std::fprintf(stderr, "kvlogger-sim: bad or missing value for %s\n%s", argv[i], kUsage);
      return false;
    }
  }
  if (a->options.link.empty()) {
    std::fprintf(stderr, "kvlogger-sim: --link PATH is required\n%s", kUsage);
    return false;
  }
  // The link replaces what is at PATH: only ever an old link, never a file of someone's.
  struct stat st;
  // lstat does not follow links, so an existing symlink, wherever it points, may be replaced. A
  // regular file or directory at PATH makes the program refuse, and a PATH that does not exist
  // passes.
  if (::lstat(a->options.link.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
    std::fprintf(stderr, "kvlogger-sim: %s exists and is not a symlink; not replacing it\n",
                 a->options.link.c_str());
    return false;
  }
  return true;
}

}  // namespace

// Exit codes: 2 for unusable arguments, 1 for an exception while serving, 0 after SIGINT or
// SIGTERM ends the loop.
int main(int argc, char** argv) {
  Args args;
  if (!ParseArgs(argc, argv, &args)) return 2;

  // sa is zero-initialised, so sa_flags is 0. A signal only sets gStop, and the loop's 1 ms poll
  // notices it on its next pass.
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGINT, &sa, nullptr);
  ::sigaction(SIGTERM, &sa, nullptr);

  try {
    // A delayed stream starts from a service step; the stream's options stay the same.
    const bool delayed = args.dataDelayMs > 0 || args.firstUnit >= 0 || args.dataSeconds > 0;
    sim::SimOptions options = args.options;
    // The logger itself gets interval 0 so it does not begin streaming at start; the service step
    // later uses the interval still held in args.options.
    if (delayed) options.dataIntervalMs = 0;
    sim::SimLogger logger(platform::GetClock(), options);
    if (delayed) {
      // For example, --data-delay-ms 500 --data-seconds 3 streams from 500 ms after this point to
      // 3500 ms after it. Without --data-seconds, endMs is INT64_MAX and is never reached.
      const int64_t startMs = platform::UtcMilliseconds() + args.dataDelayMs;
      const int64_t endMs =
          args.dataSeconds > 0 ? startMs + int64_t{args.dataSeconds} * 1000 : INT64_MAX;
      logger.AddServiceStep(
          [&logger, &args, startMs, endMs, started = false, stopped = false]() mutable {
            const int64_t now = platform::UtcMilliseconds();
            if (!started && now >= startMs) {
              started = true;
              if (args.firstUnit >= 0) {
                // The leading record, ten 'x' bytes of the given unit, goes out before StartData,
                // so the host sees it ahead of the stream's first record.
                sim::DataRecord r;
                r.unit = static_cast<uint8_t>(args.firstUnit);
                r.data.assign(10, 'x');
                r.n = 10;
                r.counts[0] = 10;
                logger.SendPacket(sim::EncodeDataPacket(r));
              }
              sim::DataStream stream;
              stream.units = args.options.dataUnits;
              stream.intervalMs = args.options.dataIntervalMs;
              stream.dataBytes = args.options.dataBytes;
              logger.StartData(stream);
            }
            if (started && !stopped && now >= endMs) {
              stopped = true;
              logger.StopData();
            }
          });
    }
    // The deployed setup is applied before Update so the command-line status values override it.
    // loggerId is written only when given, leaving the model's default: 2 deployed, 1 bare.
    if (!args.bare) sim::MakeDeployed(logger);
    logger.Update([&](sim::LoggerModel& m) {
      m.driftSeconds = args.drift;
      m.status.state = static_cast<int16_t>(args.state);
      m.status.runNumber = static_cast<int16_t>(args.run);
      if (args.loggerId) m.status.loggerId = static_cast<int16_t>(*args.loggerId);
      m.status.meterType = static_cast<int16_t>(args.meter);
      m.status.runStopSwitch = static_cast<int16_t>(args.runStop);
    });
    logger.SetFirmware(args.fwMajor, args.fwMinor);
    logger.SetFaults(args.faults);
    sim::SimRuns runs(logger, platform::GetClock());
    // The deployed runs are used only when neither --runs nor --run-file gave any. Free memory is
    // reduced by each run's byte count so the status agrees with what is held.
    if (!args.bare && args.runs.empty()) {
      args.runs = sim::DeployedRuns(static_cast<int32_t>(logger.LoggerClock()));
      logger.Update([&](sim::LoggerModel& m) {
        for (const sim::SimRun& r : args.runs)
          m.status.freeMemory -= static_cast<int32_t>(r.file.size());
      });
    }
    // A listed size applies to every run with that number, and must be set before SetRuns is
    // handed the list.
    for (const auto& [number, size] : args.listedSizes)
      for (sim::SimRun& r : args.runs)
        if (r.runNumber == number) r.listedSize = size;
    runs.SetRuns(args.runs);
    runs.SetFaults(args.runFaults);
    // Sent once here, before the loop, so the directory reaches the host without a request.
    if (args.unaskedEntries) runs.SendDirectoryNow();
    if (args.verbose) {
      // The code is printed in two hex digits, so command 0xAC prints as "command AC arg32=0
      // arg16=0". The flush lets a reader on a pipe see each line at once.
      logger.SetCommandObserver([](const sim::ReceivedCommand& c) {
        std::printf("command %02X arg32=%d arg16=%d\n", c.code, static_cast<int>(c.arg32),
                    static_cast<int>(c.arg16));
        std::fflush(stdout);
      });
    }
    // The first line a script waits for, such as "serving on PATH (pty /dev/pts/N) at 9600". The
    // flush is needed because stdout to a pipe is fully buffered.
    std::printf("serving on %s (pty %s) at %d\n", args.options.link.c_str(),
                logger.SlavePath().c_str(), logger.Baud());
    std::fflush(stdout);

    size_t dataRecords = 0;  // of the stream, counted as the log is cleared
    // Each pass runs Service, counts and clears the logs, then waits at most 1 ms on the logger's
    // descriptor. The loop therefore wakes often enough for timed steps and for gStop, and poll's
    // result, including EINTR, needs no check.
    while (!gStop) {
      logger.Service();
      // A long-running program keeps no history of what the host sent.
      logger.ClearReceived();
      // The count is taken before ClearDataLog empties the log. The final line adds whatever the
      // log still holds after the loop.
      dataRecords += logger.DataLog().size();
      logger.ClearDataLog();
      logger.ClearCommands();
      struct pollfd p {
        logger.PollFd(), POLLIN, 0
      };
      ::poll(&p, 1, 1);
    }
    // What went out, for a benchmark to compare with what the host counted.
    const sim::SimStats stats = logger.Stats();
    // These counts are printed only after a signal stops the loop.
    std::printf(
        "stopped packets_sent=%llu packets_dropped=%llu bytes_written=%llu data_records=%zu\n",
        static_cast<unsigned long long>(stats.packetsSent),
        static_cast<unsigned long long>(stats.packetsDropped),
        static_cast<unsigned long long>(stats.bytesWritten), dataRecords + logger.DataLog().size());
  } catch (const std::exception& e) {
    // Any std::exception thrown while setting up or serving ends the program with its message and
    // exit code 1.
    std::fprintf(stderr, "kvlogger-sim: %s\n", e.what());
    return 1;
  }
  return 0;
}
