#include "monitor/StatusRecord.h"

#include "link/ByteOrder.h"

namespace monitor {

std::optional<StatusRecord> DecodeStatusRecord(std::span<const uint8_t> bytes) {
  if (bytes.size() != status::kRecordLength) return std::nullopt;
  using namespace status;
  const uint8_t* p = bytes.data();
  StatusRecord r;
  r.Word2 = kvlink::GetU16LE(p + kWord2);
  r.LoggerState = kvlink::GetI16LE(p + kState);
  r.RunNumber = kvlink::GetI16LE(p + kRunNumber);
  r.LoggerClock = kvlink::GetI32LE(p + kLoggerClock);
  r.TimeLeft = kvlink::GetU32LE(p + kTimeLeft);
  r.Word16 = kvlink::GetU16LE(p + kWord16);
  r.MeterType = kvlink::GetI16LE(p + kMeterType);
  r.LoggerId = kvlink::GetI16LE(p + kLoggerId);
  r.SerialPortMask = kvlink::GetU16LE(p + kSerialMask);
  r.AnalogMask = kvlink::GetU16LE(p + kAnalogMask);
  r.PumpMask = kvlink::GetU16LE(p + kPumpMask);
  for (size_t k = 0; k < r.PortRate.size(); ++k)
    r.PortRate[k] = kvlink::GetI16LE(p + kPortRates + 2 * k);
  r.PowerBits = kvlink::GetI16LE(p + kPowerBits);
  r.VoltageNow = kvlink::GetI16LE(p + kVoltageNow);
  r.VoltageRunStart = kvlink::GetI16LE(p + kVoltageStart);
  r.VoltageRunEnd = kvlink::GetI16LE(p + kVoltageEnd);
  r.RunStopSwitchState = kvlink::GetI16LE(p + kRunStopSwitch);
  for (size_t k = 0; k < r.AnalogInputs.size(); ++k)
    r.AnalogInputs[k] = kvlink::GetI16LE(p + kAnalogInputs + 2 * k);
  for (size_t k = 0; k < r.FileSizes.size(); ++k)
    r.FileSizes[k] = kvlink::GetI32LE(p + kFileSizes + 4 * k);
  r.FreeMemory = kvlink::GetI32LE(p + kFreeMemory);
  r.TotalMemory = kvlink::GetI32LE(p + kTotalMemory);
  r.FirmwareVersionWord = kvlink::GetU32LE(p + kFirmwareWord);
  r.Word128 = kvlink::GetU16LE(p + kWord128);
  return r;
}

}  // namespace monitor
