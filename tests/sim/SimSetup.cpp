#include "sim/SimSetup.h"

#include "sim/SimLogger.h"

namespace sim {

void InstallSetupHandlers(SimLogger& logger) {
  logger.SetHandler(kCmdGetSetup, [&logger](const ReceivedCommand&) {
    logger.SendPacket(EncodeSetup(logger.Model().setup));
  });
  logger.SetHandler(kCmdResetToDefaults, [&logger](const ReceivedCommand&) {
    SetupFields defaults = LoggerModel().setup;
    defaults.baud[0] = logger.Baud();
    logger.Update([&defaults](LoggerModel& model) { model.setup = defaults; });
  });
  // The parser hands on only records whose checksum holds: a damaged one never
  // reaches the setup.
  logger.SetRecordHandler(kTypeSetup, [&logger](const std::vector<uint8_t>& record) {
    const SetupFields setup = DecodeSetup(record);
    logger.Update([&setup](LoggerModel& model) { model.setup = setup; });
  });
}

std::vector<SetupFields> ReceivedSetups(const SimLogger& logger) {
  std::vector<SetupFields> setups;
  for (const std::vector<uint8_t>& record : logger.Records())
    if (record.size() == kSetupPacketLength && record[0] == kTypeSetup)
      setups.push_back(DecodeSetup(record));
  return setups;
}

}  // namespace sim
