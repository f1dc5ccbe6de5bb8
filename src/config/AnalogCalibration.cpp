// The Analog Calibration page: the calibration the logger sent, shown and edited,
// and sent back behind the factory password.
#include "config/CalibrationRecord.h"
#include "config/FactorySettings.h"
#include "forms/Forms.h"
#include "link/ByteOrder.h"
#include "link/Commands.h"
#include "link/PortSlots.h"
#include "link/ReceiveStep.h"

namespace forms {

using config::FactorySettings;

// Binds each channel's row to its offset and scale edits. This must run before
// BuildAnalogCalPacket or ShowReceivedAnalogCal, which dereference these pointers.
void TForm1::InitAnalogCalControls() {
  for (int c = 0; c < config::calibration::kChannels; ++c)
    FactorySettings.CalibrationRows[c] = {MEOffset[c], MEScale[c]};
}

// Reads every row through TakeCalEdit, with offsets held to 0..32700 and scales to 1..32700. It
// encodes the record into the shared receive buffer and returns the checksum read back from bytes
// 42..43 of that buffer.
uint16_t TForm1::BuildAnalogCalPacket(Control*) {
  config::CalibrationRecord r;  // the host's constants, reserved 0
  for (int c = 0; c < config::calibration::kChannels; ++c) {
    const config::CalibrationRow& row = FactorySettings.CalibrationRows[c];
    r.offsets[c] = config::TakeCalEdit(0, *row.offset);
    r.scales[c] = config::TakeCalEdit(1, *row.scale);
  }
  auto& buffer = kvlink::Receive.CalibrationPacketBuffer;
  config::EncodeCalibrationRecord(r, buffer);
  return kvlink::GetU16LE(buffer.data() + config::calibration::kChecksum);
}

void TForm1::ShowReceivedAnalogCal() {
  const auto r = config::DecodeCalibrationRecord(kvlink::Receive.CalibrationPacketBuffer);
  // When decoding gives nothing, the edits and CalibrationCurrent stay as they were.
  if (!r) return;
  for (int c = 0; c < config::calibration::kChannels; ++c) {
    const config::CalibrationRow& row = FactorySettings.CalibrationRows[c];
    config::WriteCalEdit(r->scales[c], *row.scale);
    config::WriteCalEdit(r->offsets[c], *row.offset);
  }
  // Hiding the panel and setting CalibrationCurrent to 1 marks the page as showing what the logger
  // sent; AnalogSetupChange undoes both.
  AnalogPanel->SetVisible(false);
  FactorySettings.CalibrationCurrent = 1;
}

void TForm1::AnalogSetupChange(Control*) {
  AnalogPanel->SetVisible(true);
  FactorySettings.CalibrationCurrent = 0;
}

void TForm1::AnalogCalClick(Control*) {
  config::ToggleFactoryPage(*Tabs, *TSAnalog, *AnalogCal, "Show Analog Calibration",
                            "Hide Analog Calibration");
}

void TForm1::BTSendAnalogCalibrationClick(Control* sender) {
  if (!config::CheckPassword(ALGPassword->Text())) return;
  // The edits are re-read after the password passes, so the block sent matches what the page
  // shows.
  BuildAnalogCalPacket(sender);
  kvlink::SendAnalogCalBlock(kvlink::kLoggerSlot, kvlink::Receive.CalibrationPacketBuffer);
}

}  // namespace forms
