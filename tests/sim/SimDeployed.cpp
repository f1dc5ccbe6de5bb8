/*
 * Turns a bare SimLogger into the deployed one and makes its instrument data. InstrumentLines
 * derives CTD, GPS and fluorometer lines from a record number and stamp alone, so the same inputs
 * always give the same bytes. InstrumentStream feeds those lines to SimData once a second.
 * DeployedModel fills status and setup. MakeDeployed installs that model, a reset handler and a
 * service step that starts or stops the stream as the logger enters or leaves Sampling in mode 2,
 * keeping its state in a Sampling object shared with the step. DeployedRuns builds three run files
 * from the same lines through RunFileBuilder.
 */
#include "sim/SimDeployed.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <memory>

#include "sim/SimSetup.h"
#include "support/RunFileBuilder.h"

namespace sim {

namespace {

constexpr int16_t kRealTimeMode = 2;
constexpr int kRecordIntervalMs = 1000;
constexpr int16_t kLoggerId = 2;

// Host port, then ports 1..8: a CTD (SBE-37), a GPS, an ASCII fluorometer, a pump.
constexpr std::array<int16_t, 9> kPortTypes{0, 9, 6, 3, 7, 0, 0, 0, 0};
// Index 0 is the host port; DeployedModel replaces it with the baud it is given.
constexpr std::array<int32_t, 9> kBauds{9600, 9600, 4800, 19200, 0, 0, 0, 0, 0};
// A pump port is "on" with baud 0 and 7 data bits.
constexpr std::array<int16_t, 9> kDataBits{8, 8, 8, 8, 7, 8, 8, 8, 8};
constexpr std::array<int16_t, 8> kAnalogStates{0, 1, 1, 1, 0, 0, 0, 0};
constexpr std::array<int16_t, 4> kPumps{1, 0, 0, 0};

// The printf attribute lets GCC and Clang check the arguments against the format.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  char buf[160];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  // vsnprintf returns the length it would have written, so the result is capped at 159 bytes, the
  // part that fits in buf. A negative return gives an empty string.
  return std::string(buf, n < 0 ? 0 : std::min<size_t>(static_cast<size_t>(n), sizeof buf - 1));
}

// An NMEA sentence: "$", the body, "*", the XOR of the body's bytes in two hex digits.
std::string Nmea(const std::string& body) {
  uint8_t sum = 0;
  // For example, the body "A" gives 0x41, written "*41".
  for (char c : body) sum ^= static_cast<uint8_t>(c);
  return "$" + body + Format("*%02X\r\n", sum);
}

// Bytes per second of each logger port 1..8 while streaming, from two records' lines.
std::array<int32_t, 9> PortRates() {
  std::array<int32_t, 9> rates{};
  // Records 0 and 1 are summed because port 3 speaks only on even records; the total over 2000 ms
  // is scaled to bytes per second. Index 0 stays 0, and channel 9 (lines[8]) is not counted.
  for (uint32_t made : {0u, 1u}) {
    const auto lines = InstrumentLines(made, 0);
    for (size_t c = 0; c < 8; ++c) rates[c + 1] += static_cast<int32_t>(lines[c].size());
  }
  for (int32_t& r : rates) r = r * 1000 / (2 * kRecordIntervalMs);
  return rates;
}

// What the sampling step keeps between services.
struct Sampling {
  bool streaming = false;
  int64_t since = 0;  // logger clock at the start
  // -1 matches no elapsed-seconds value, so the first service after the start always writes the
  // rates.
  int64_t shownSeconds = -1;
  // File sizes at the start of streaming; growth is added onto these.
  std::array<int32_t, 11> baseSizes{};
};

}  // namespace

std::array<std::string, 9> InstrumentLines(uint32_t made, int32_t stamp) {
  std::array<std::string, 9> lines;
  const double k = made;
  lines[0] = Format("%8.4f,%9.5f,%9.3f,%9.4f\r\n", -1.2 + 0.35 * std::sin(k / 17.0),
                    2.87 + 0.01 * std::cos(k / 11.0), 152.3 + 0.5 * std::sin(k / 7.0),
                    34.12 + 0.02 * std::sin(k / 23.0));
  // Folds any stamp into 0..86399, negatives included: -1 gives 86399, or 23:59:59.
  const int64_t day = ((int64_t{stamp} % 86400) + 86400) % 86400;
  lines[1] = Nmea(Format("GPGGA,%02d%02d%02d.00,4807.%03u,N,01131.%03u,E,1,08,0.9,545.4,M,46.9,M,,",
                         static_cast<int>(day / 3600), static_cast<int>(day / 60 % 60),
                         static_cast<int>(day % 60), 38 + made % 50, 900 + made % 97));
  // Port 3 has a line only on even records. Channels 4..9 stay empty strings.
  if (made % 2 == 0)
    lines[2] = Format("[FLNTU 4521] chl=(%5.3f) ntu=(%4.2f) {ok}   \r\n",
                      0.8 + 0.05 * std::sin(k / 5.0), 1.0 + 0.1 * std::cos(k / 9.0));
  return lines;
}

DataStream InstrumentStream() {
  DataStream stream;
  stream.intervalMs = kRecordIntervalMs;
  // Every unit gets the same lines; the unit argument is ignored.
  stream.channels = [](uint8_t, uint32_t made, int32_t stamp) {
    return InstrumentLines(made, stamp);
  };
  return stream;
}

LoggerModel DeployedModel(int baud) {
  LoggerModel m;
  m.status.serialMask = 0x00FF;
  m.status.analogMask = 0x007F;
  m.status.pumpMask = 0x000F;
  // Logger IDs 2..4 are the ones a logger is given; 1 stands for the PC's own records.
  m.status.loggerId = kLoggerId;
  m.status.analogInputs = {0, 2512, 1250, 3300, 4, 0, 0, 0};
  SetupFields& s = m.setup;
  s.mode = kRealTimeMode;
  s.portType = kPortTypes;
  s.baud = kBauds;
  s.baud[0] = baud;
  s.dataBits = kDataBits;
  s.parity.fill(0);
  s.analogState = kAnalogStates;
  s.pumpState = kPumps;
  return m;
}

void MakeDeployed(SimLogger& logger) {
  // The setup keeps whatever host baud the logger runs at now.
  logger.SetModel(DeployedModel(logger.Baud()));
  logger.SetHandler(kCmdResetToDefaults, [&logger](const ReceivedCommand&) {
    // Only the setup is restored; the status, with its file sizes and logger ID, is left alone.
    const SetupFields setup = DeployedModel(logger.Baud()).setup;
    logger.Update([&setup](LoggerModel& m) { m.setup = setup; });
  });
  // The step is copied into the logger, so its state lives behind a shared_ptr that every call
  // sees.
  auto s = std::make_shared<Sampling>();
  // Rates are computed once, when the step is installed.
  logger.AddServiceStep([&logger, s, rates = PortRates()] {
    const LoggerModel m = logger.Model();
    const bool sampling = m.status.state == kStateSampling && m.setup.mode == kRealTimeMode;
    if (sampling && !s->streaming) {
      *s = Sampling{true, logger.LoggerClock(), -1, m.status.fileSizes};
      logger.StartData(InstrumentStream());
    } else if (!sampling && s->streaming) {
      s->streaming = false;
      logger.StopData();
      // On leaving, the rates drop to 0 while the grown file sizes stay.
      logger.Update([](LoggerModel& model) { model.status.portRates.fill(0); });
    }
    if (!s->streaming) return;
    const int64_t seconds = logger.LoggerClock() - s->since;
    // The status is written at most once per logger-clock second.
    if (seconds == s->shownSeconds) return;
    s->shownSeconds = seconds;
    logger.Update([&](LoggerModel& model) {
      for (size_t p = 1; p <= 8; ++p) {
        model.status.portRates[p] = static_cast<int16_t>(rates[p]);
        // A port at 60 bytes a second shows its base plus 180 after 3 s.
        model.status.fileSizes[p] = s->baseSizes[p] + static_cast<int32_t>(rates[p] * seconds);
      }
    });
  });
}

std::vector<SimRun> DeployedRuns(int32_t loggerClock) {
  struct Plan {
    int16_t mode;
    int records;
    int daysAgo;
  };
  // Each plan is a mode, a record count and a number of days before loggerClock.
  const Plan plans[] = {{1, 90, 6}, {0, 40, 4}, {1, 120, 2}};
  std::vector<SimRun> runs;
  for (const Plan& plan : plans) {
    SimRun run;
    run.runNumber = static_cast<int16_t>(runs.size() + 1);
    run.mode = plan.mode;
    run.portTypes = kPortTypes;
    run.analogStates = kAnalogStates;
    run.pumps = kPumps;
    // With daysAgo 2 the run starts 2 * 86400 + 3 * 3600 = 183600 s before loggerClock.
    run.startTime = loggerClock - plan.daysAgo * 86400 - 3 * 3600;
    // Run 1 starts at 12250 mV, run 2 at 12100, run 3 at 11950; each ends 120 mV lower.
    run.startMillivolts = static_cast<int16_t>(12400 - 150 * run.runNumber);
    run.endMillivolts = static_cast<int16_t>(run.startMillivolts - 120);

    testsupport::RunFileBuilder file;
    std::array<int32_t, 9> sizes{};  // the analog file, then ports 1..8
    std::vector<testsupport::ArchiveFields> records;
    for (int k = 0; k < plan.records; ++k) {
      testsupport::ArchiveFields r;
      r.senderUnit = kLoggerId;
      r.sequence = static_cast<uint8_t>(k);
      // Records are 2 s apart, and each run starts its sequence at 0.
      r.timeStamp = run.startTime + 2 * k;
      const auto lines = InstrumentLines(static_cast<uint32_t>(k), r.timeStamp);
      for (size_t c = 0; c < 9; ++c) {
        r.channels[c].assign(lines[c].begin(), lines[c].end());
        // (c + 1) % 9 puts channel 9 (c = 8) at index 0, the analog file, and channels 1..8 at
        // 1..8.
        sizes[(c + 1) % 9] += static_cast<int32_t>(lines[c].size());
      }
      records.push_back(r);
    }
    testsupport::RunSummaryFields summary;
    summary.runNumber = run.runNumber;
    summary.mode = run.mode;
    summary.portTypes = kPortTypes;
    summary.baudRates = kBauds;
    summary.dataBits = kDataBits;
    summary.tenthsVolt.fill(105);
    summary.analogStates = kAnalogStates;
    summary.pumps = kPumps;
    summary.durations = {0, 10, 30, 20, 60, 3600};
    summary.startTime = run.startTime;
    summary.loggerUnitId = kLoggerId;
    summary.startingMillivolts = run.startMillivolts;
    summary.finalMillivolts = run.endMillivolts;
    summary.recordedSizes = sizes;
    file.Summary(summary);
    for (const auto& r : records) file.HxMux(r);
    const std::string battery =
        Format("%5.2f V %5.2f V\r\n", run.startMillivolts * 0.001, run.endMillivolts * 0.001);
    file.Battery(testsupport::Bytes(battery.begin(), battery.end()));
    run.file = file.bytes();
    // Moved only after the file is set, so the stored run carries its bytes.
    runs.push_back(std::move(run));
  }
  return runs;
}

}  // namespace sim
