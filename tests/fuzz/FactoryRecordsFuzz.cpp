// Any calibration (type 6) or hardware (type 7) body, framed with a good checksum and
// taken by the receive step's hand-on, then the once-per-second step: both pages end
// current, every edit reads back its value within the clamps, the serial number is
// never negative and every combo holds one of its items or none.
//   byte 0: even a calibration, odd a hardware configuration; then the body.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "config/CalibrationRecord.h"
#include "config/FactorySettings.h"
#include "forms/Forms.h"
#include "link/Packets.h"
#include "link/ReceiveStep.h"
#include "support/FuzzStart.h"

namespace {

void CheckCombo(const toolkit::ComboBox* c) {
  if (c->ItemIndex() < -1 || c->ItemIndex() >= c->Count()) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  forms::TForm1& f = fuzzing::StartWindowsOnce();
  const bool hardware = data[0] & 1;
  const int type = hardware ? kvlink::kHardwarePacket : kvlink::kCalibrationPacket;
  const size_t length = hardware ? kvlink::kHardwarePacketLength : kvlink::kCalibrationPacketLength;
  std::vector<uint8_t> packet(length, 0);
  std::memcpy(packet.data() + 2, data + 1, std::min(size - 1, length - 4));
  packet[0] = packet[1] = static_cast<uint8_t>(type);
  kvlink::SealPacket(packet.data(), packet.size());

  kvlink::ResetLoggerReceiveBuffer();
  std::memcpy(kvlink::Receive.FreeSpace(), packet.data(), packet.size());
  if (kvlink::ScanReceivedBytes(kvlink::Receive, packet.size(), 0) != 2) abort();
  f.Timer475msTimer(nullptr);

  if (!hardware) {
    if (config::FactorySettings.CalibrationCurrent != 1 || f.AnalogPanel->Visible()) abort();
    const auto r = config::DecodeCalibrationRecord(kvlink::Receive.CalibrationPacketBuffer);
    for (int c = 0; c < 8; ++c) {
      const auto& row = config::FactorySettings.CalibrationRows[c];
      if (config::ReadCalEdit(0, *row.offset) != std::clamp<int16_t>(r->offsets[c], 0, 32700))
        abort();
      if (config::ReadCalEdit(1, *row.scale) != std::clamp<int16_t>(r->scales[c], 1, 32700))
        abort();
    }
    return 0;
  }
  if (kvlink::Receive.HardwareReceived != 0) abort();
  if (config::FactorySettings.HardwareCurrent != 1 || f.HardwarePanel->Visible()) abort();
  if (f.UDSerialNumber->Position() < 0) abort();
  for (const toolkit::ComboBox* c : f.RelayCombos()) CheckCombo(c);
  for (const toolkit::ComboBox* c : {f.DeviceTypeCB, f.RunStopCB, f.StatusLEDCB}) CheckCombo(c);
  return 0;
}
