#include "sim/SimSetup.h"

#include "sim/SimLogger.h"
#include "support/Pty.h"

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
    // Only the speed: the simulated line has no data bits or parity of its own.
    if (logger.FollowsSetup() && testsupport::BaudToSpeed(setup.baud[0]) != 0)
      logger.SetBaud(setup.baud[0]);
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
