// kvlogger-sim: a simulated HX-3 logger on a pty, for people without a logger and for
// trying the host program by hand.
//
//   kvlogger-sim --link PATH [--baud 9600] [--drift SECONDS] [options]
//
// PATH becomes a symlink to the pty slave; point the host's COM port at it
// (KVHOST_COM1=PATH). SIGINT or SIGTERM removes the link and ends the program.

#include <poll.h>
#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"
#include "sim/SimLogger.h"

namespace {

volatile std::sig_atomic_t gStop = 0;

void OnSignal(int) {
  gStop = 1;
}

const char kUsage[] =
    "usage: kvlogger-sim --link PATH [options]\n"
    "  --link PATH              make PATH a symlink to the pty slave (required)\n"
    "  --baud N                 the logger's speed (default 9600)\n"
    "  --drift SECONDS          logger clock minus PC local time at start (default 0)\n"
    "  --status-interval-ms N   status record interval, 0 for none (default 1000)\n"
    "  --data-interval-ms N     a data packet every N ms, 0 for none (default 0)\n"
    "  --data-bytes N           data bytes in each data packet (default 40, at most 4096)\n"
    "  --units LIST             stream records of these sender units, e.g. 1,2,3,4\n"
    "                           (default: the logger ID)\n"
    "  --state N                logger state code (default 9, Standby)\n"
    "  --run N                  run number (default -1, no run)\n"
    "  --logger-id N            logger ID (default 1)\n"
    "  --meter N                meter type (default 2, HX-3)\n"
    "  --run-stop N             run/stop switch code (default 4, Disabled)\n"
    "  --firmware M.mm          firmware version (default 7.09)\n"
    "  --noise N                N noise bytes before every packet\n"
    "  --bad-checksums          send every packet with a wrong checksum\n"
    "  --split N[:GAPMS]        send every packet in N pieces, GAPMS apart (default 50)\n"
    "  --silent                 send nothing\n"
    "  --follow-setup           move to the host-port speed of a setup the host sends\n"
    "  --verbose                print every command received\n";

template <typename T>
bool ParseNumber(std::string_view text, T* out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, *out);
  return ec == std::errc() && p == end && !text.empty();
}

bool ParseFirmware(std::string_view text, unsigned* major, unsigned* minor) {
  const size_t dot = text.find('.');
  if (dot == std::string_view::npos) return false;
  return ParseNumber(text.substr(0, dot), major) && ParseNumber(text.substr(dot + 1), minor) &&
         *major <= 15 && *minor <= 255;
}

// "1,2,3,4": units 0..255, at least one.
bool ParseUnits(std::string_view text, std::vector<uint8_t>* units) {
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

bool KnownBaud(int baud) {
  for (int b : {300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400})
    if (b == baud) return true;
  return false;
}

struct Args {
  sim::SimOptions options;
  sim::Faults faults;
  int64_t drift = 0;
  int state = sim::kStateStandby;
  int run = -1;
  int loggerId = 1;
  int meter = 2;
  int runStop = 4;
  unsigned fwMajor = 7;
  unsigned fwMinor = 9;
  bool verbose = false;
};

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
    } else if (opt == "--state") {
      ok = number(&a->state) && a->state >= -32768 && a->state <= 32767;
    } else if (opt == "--run") {
      ok = number(&a->run) && a->run >= -32768 && a->run <= 32767;
    } else if (opt == "--logger-id") {
      ok = number(&a->loggerId) && a->loggerId >= -32768 && a->loggerId <= 32767;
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
        a->faults.splitGapMs = 50;
        ok = ParseNumber(v.substr(0, colon), &a->faults.splitPieces) &&
             a->faults.splitPieces >= 1 &&
             (colon == std::string_view::npos ||
              (ParseNumber(v.substr(colon + 1), &a->faults.splitGapMs) &&
               a->faults.splitGapMs >= 0));
      }
    } else if (opt == "--silent") {
      a->faults.silent = true;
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
  if (::lstat(a->options.link.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
    std::fprintf(stderr, "kvlogger-sim: %s exists and is not a symlink; not replacing it\n",
                 a->options.link.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Args args;
  if (!ParseArgs(argc, argv, &args)) return 2;

  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGINT, &sa, nullptr);
  ::sigaction(SIGTERM, &sa, nullptr);

  try {
    sim::SimLogger logger(platform::GetClock(), args.options);
    logger.Update([&](sim::LoggerModel& m) {
      m.driftSeconds = args.drift;
      m.status.state = static_cast<int16_t>(args.state);
      m.status.runNumber = static_cast<int16_t>(args.run);
      m.status.loggerId = static_cast<int16_t>(args.loggerId);
      m.status.meterType = static_cast<int16_t>(args.meter);
      m.status.runStopSwitch = static_cast<int16_t>(args.runStop);
    });
    logger.SetFirmware(args.fwMajor, args.fwMinor);
    logger.SetFaults(args.faults);
    if (args.verbose) {
      logger.SetCommandObserver([](const sim::ReceivedCommand& c) {
        std::printf("command %02X arg32=%d arg16=%d\n", c.code, static_cast<int>(c.arg32),
                    static_cast<int>(c.arg16));
        std::fflush(stdout);
      });
    }
    std::printf("serving on %s (pty %s) at %d\n", args.options.link.c_str(),
                logger.SlavePath().c_str(), logger.Baud());
    std::fflush(stdout);

    while (!gStop) {
      logger.Service();
      // A long-running program keeps no history of what the host sent.
      logger.ClearReceived();
      logger.ClearCommands();
      struct pollfd p {
        logger.PollFd(), POLLIN, 0
      };
      ::poll(&p, 1, 1);
    }
    // What went out, for a benchmark to compare with what the host counted.
    const sim::SimStats stats = logger.Stats();
    std::printf("stopped packets_sent=%llu packets_dropped=%llu bytes_written=%llu\n",
                static_cast<unsigned long long>(stats.packetsSent),
                static_cast<unsigned long long>(stats.packetsDropped),
                static_cast<unsigned long long>(stats.bytesWritten));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kvlogger-sim: %s\n", e.what());
    return 1;
  }
  return 0;
}
