// The simulated logger's factory handlers (apart from the records' code, which the
// fuzz seeds use without a simulator).
#include <cstdio>
#include <memory>
#include <vector>

#include "sim/SimFactory.h"
#include "sim/SimLogger.h"

namespace sim {

// While a test runs, one line a second on the link; a stop command or a stop text
// received since its start ends it. A new test command starts the count afresh.
void InstallTestPortStream(SimLogger& logger) {
  // State of one test-port run, shared through a shared_ptr by the record handler and the service
  // step. The two counts mark how many commands and stop texts existed at the start, so only later
  // ones can stop this run.
  struct Test {
    bool running = false;
    uint16_t port = 0;
    uint32_t baud = 0;
    uint16_t parity = 0;
    uint16_t dataBits = 0;
    size_t commandsBefore = 0;
    size_t stopTextsBefore = 0;
    int64_t lastSecond = 0;
    int line = 0;
  };
  auto test = std::make_shared<Test>();
  // Resets every field first, so a new test command also restarts the line count. Fields are read
  // big-endian from bytes up to index 17, so the record must be at least 18 bytes; bytes 2 and 3
  // of 0x00 and 0x03 give port 3.
  logger.SetRecordHandler(kTypeTestPort, [&logger, test](const std::vector<uint8_t>& record) {
    *test = {};
    test->running = true;
    test->port = static_cast<uint16_t>((record[2] << 8) | record[3]);
    test->baud = (uint32_t{record[4]} << 24) | (uint32_t{record[5]} << 16) |
                 (uint32_t{record[6]} << 8) | record[7];
    test->parity = static_cast<uint16_t>((record[12] << 8) | record[13]);
    test->dataBits = static_cast<uint16_t>((record[16] << 8) | record[17]);
    test->commandsBefore = logger.Commands().size();
    test->stopTextsBefore = logger.StopTexts().size();
    test->lastSecond = logger.LoggerClock() - 1;  // the first line at once
  });
  // Runs on every Service(), hung up or not. It ends the run on any stop text, or any stop
  // command, received since the run began.
  logger.AddServiceStep([&logger, test] {
    if (!test->running) return;
    const std::vector<ReceivedCommand> commands = logger.Commands();
    bool stopped = logger.StopTexts().size() > test->stopTextsBefore;
    for (size_t k = test->commandsBefore; k < commands.size(); ++k)
      stopped = stopped || commands[k].code == kCmdStop;
    if (stopped) {
      test->running = false;
      return;
    }
    const int64_t second = logger.LoggerClock();
    // Tests for equality, not order, so any change of the logger's second, including a jump back
    // from set-clock, produces a line.
    if (second == test->lastSecond) return;
    test->lastSecond = second;
    char text[96];
    const int n =
        std::snprintf(text, sizeof text, "TEST PORT %u %u,%u,%c LINE %d\r\n", unsigned{test->port},
                      unsigned{test->baud}, unsigned{test->dataBits}, test->parity == 2 ? 'E' : 'N',
                      ++test->line);
    // Sent as raw text with no framing, queued behind any waiting packets and subject to the
    // faults.
    logger.SendPacket(std::vector<uint8_t>(text, text + n));
  });
}

void InstallFactoryHandlers(SimLogger& logger) {
  logger.SetHandler(kCmdGetHardware, [&logger](const ReceivedCommand&) {
    logger.SendPacket(EncodeHardware(logger.Model().hardware));
  });
  logger.SetHandler(kCmdGetCalibration, [&logger](const ReceivedCommand&) {
    logger.SendPacket(EncodeCalibration(logger.Model().calibration));
  });
  logger.SetHandler(kCmdLoadFactoryDefaults, [&logger](const ReceivedCommand&) {
    // A default-built model supplies the values to restore. Setup, state and drift are left as
    // they are.
    const LoggerModel first;
    logger.Update([&first](LoggerModel& model) {
      model.hardware = first.hardware;
      model.calibration = first.calibration;
      model.status.loggerId = first.status.loggerId;
    });
  });
  // Only records whose checksum holds reach these.
  logger.SetRecordHandler(kTypeHardware, [&logger](const std::vector<uint8_t>& record) {
    const HardwareFields f = DecodeHardware(record);
    // The decoded record replaces the whole hardware block, including its reserved bytes.
    logger.Update([&f](LoggerModel& model) { model.hardware = f; });
  });
  logger.SetRecordHandler(kTypeCalibration, [&logger](const std::vector<uint8_t>& record) {
    const CalibrationFields f = DecodeCalibration(record);
    logger.Update([&f](LoggerModel& model) { model.calibration = f; });
  });
  // Adds a service step, so each call of InstallFactoryHandlers adds another one.
  InstallTestPortStream(logger);
}

std::vector<std::vector<uint8_t>> ReceivedRecords(const SimLogger& logger, uint8_t type) {
  std::vector<std::vector<uint8_t>> out;
  // Empty records are skipped, since they have no type byte to test.
  for (const std::vector<uint8_t>& record : logger.Records())
    if (!record.empty() && record[0] == type) out.push_back(record);
  return out;
}

}  // namespace sim
