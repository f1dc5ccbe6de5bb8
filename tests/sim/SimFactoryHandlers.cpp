// The simulated logger's factory handlers (apart from the records' code, which the
// fuzz seeds use without a simulator).
#include "sim/SimFactory.h"
#include "sim/SimLogger.h"

namespace sim {

void InstallFactoryHandlers(SimLogger& logger) {
  logger.SetHandler(kCmdGetHardware, [&logger](const ReceivedCommand&) {
    logger.SendPacket(EncodeHardware(logger.Model().hardware));
  });
  logger.SetHandler(kCmdGetCalibration, [&logger](const ReceivedCommand&) {
    logger.SendPacket(EncodeCalibration(logger.Model().calibration));
  });
  logger.SetHandler(kCmdLoadFactoryDefaults, [&logger](const ReceivedCommand&) {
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
    logger.Update([&f](LoggerModel& model) { model.hardware = f; });
  });
  logger.SetRecordHandler(kTypeCalibration, [&logger](const std::vector<uint8_t>& record) {
    const CalibrationFields f = DecodeCalibration(record);
    logger.Update([&f](LoggerModel& model) { model.calibration = f; });
  });
}

std::vector<std::vector<uint8_t>> ReceivedRecords(const SimLogger& logger, uint8_t type) {
  std::vector<std::vector<uint8_t>> out;
  for (const std::vector<uint8_t>& record : logger.Records())
    if (!record.empty() && record[0] == type) out.push_back(record);
  return out;
}

}  // namespace sim
