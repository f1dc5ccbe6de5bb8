/*
 * Turns the 132 bytes of a status record into a StatusRecord by reading each field as
 * little-endian at its fixed offset from the status constants. Only the length is checked; the
 * marker and checksum are not examined here. Signed and unsigned reads follow each field's type,
 * so the logger clock and file sizes come back as signed 32-bit values while the time left and
 * firmware word are unsigned.
 */
#include "monitor/StatusRecord.h"

#include "link/ByteOrder.h"

namespace monitor {

std::optional<StatusRecord> DecodeStatusRecord(std::span<const uint8_t> bytes) {
  if (bytes.size() != status::kRecordLength) return std::nullopt;
  using namespace status;
  const uint8_t* p = bytes.data();
  StatusRecord r;
  r.word2 = kvlink::GetU16LE(p + kWord2);
  r.loggerState = kvlink::GetI16LE(p + kState);
  r.runNumber = kvlink::GetI16LE(p + kRunNumber);
  r.loggerClock = kvlink::GetI32LE(p + kLoggerClock);
  r.timeLeft = kvlink::GetU32LE(p + kTimeLeft);
  r.word16 = kvlink::GetU16LE(p + kWord16);
  r.meterType = kvlink::GetI16LE(p + kMeterType);
  r.loggerId = kvlink::GetI16LE(p + kLoggerId);
  r.serialPortMask = kvlink::GetU16LE(p + kSerialMask);
  r.analogMask = kvlink::GetU16LE(p + kAnalogMask);
  r.pumpMask = kvlink::GetU16LE(p + kPumpMask);
  // The offsets leave 18 bytes for the port rates, 16 for the analog inputs and 44 for the file
  // sizes. That is room for 9, 8 and 11 entries, the sizes of the matching arrays.
  kvlink::GetI16LEArray(p + kPortRates, r.portRate);
  r.powerBits = kvlink::GetI16LE(p + kPowerBits);
  r.voltageNow = kvlink::GetI16LE(p + kVoltageNow);
  r.voltageRunStart = kvlink::GetI16LE(p + kVoltageStart);
  r.voltageRunEnd = kvlink::GetI16LE(p + kVoltageEnd);
  r.runStopSwitchState = kvlink::GetI16LE(p + kRunStopSwitch);
  kvlink::GetI16LEArray(p + kAnalogInputs, r.analogInputs);
  kvlink::GetI32LEArray(p + kFileSizes, r.fileSizes);
  r.freeMemory = kvlink::GetI32LE(p + kFreeMemory);
  r.totalMemory = kvlink::GetI32LE(p + kTotalMemory);
  r.firmwareVersionWord = kvlink::GetU32LE(p + kFirmwareWord);
  r.word128 = kvlink::GetU16LE(p + kWord128);
  return r;
}

}  // namespace monitor
