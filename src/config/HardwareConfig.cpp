// The Hardware Configuration page: the configuration the logger sent, shown and
// edited, and sent back behind the factory password.
#include <algorithm>

#include "config/FactorySettings.h"
#include "config/HardwareRecord.h"
#include "forms/Forms.h"
#include "link/ByteOrder.h"
#include "link/Commands.h"
#include "link/PortSlots.h"
#include "link/ReceiveStep.h"
#include "link/Warning.h"
#include "monitor/StatusDisplay.h"

namespace forms {

namespace {

using config::FactorySettings;
namespace hw = config::hardware;

// Relay entry of each of the 19 combos, in port order.
constexpr int RelayEntryOfPort(int port) {
  // Ports must be 1..19. Port 8 maps to entry 8, port 9 to entry 10 and port 16 to entry 17, so
  // relay entries 0 and 9 never belong to a combo.
  if (port <= 8) return hw::kFirstSerialRelay + port - 1;
  if (port <= 15) return hw::kFirstAnalogRelay + port - 9;
  return hw::kFirstPumpRelay + port - 16;
}

}  // namespace

void TForm1::ResetRelays() {
  // Only the combos change: the panel and the HardwareCurrent flag keep their state.
  for (toolkit::ComboBox* c : RelayCombos()) c->SetItemIndex(0);
}

// Writes the page's values over the shared receive buffer rather than into a copy. Entries 0 and 9
// go out as 0, from the default record.
uint16_t TForm1::BuildHardwarePacket(Control*) {
  auto& buffer = kvlink::Receive.HardwarePacketBuffer;
  config::HardwareRecord r;
  // The reserved bytes stay as the last received or loaded record left them.
  std::copy_n(buffer.begin() + hw::kReserved, hw::kReservedLength, r.reserved.begin());
  // An unselected combo's -1 would pass straight into the record. The send handler refuses that
  // case before anything goes out.
  r.meterType = static_cast<int16_t>(DeviceTypeCB->ItemIndex());
  r.serialNumber = static_cast<int16_t>(UDSerialNumber->Position());
  r.statusLed = static_cast<int16_t>(StatusLEDCB->ItemIndex());
  r.runStopSwitch = static_cast<int16_t>(RunStopCB->ItemIndex());
  const auto combos = RelayCombos();
  for (int port = 1; port <= 19; ++port)
    r.relays[RelayEntryOfPort(port)] = static_cast<int16_t>(combos[port - 1]->ItemIndex());
  config::EncodeHardwareRecord(r, buffer);
  // Reads back the checksum just sealed into the buffer.
  return kvlink::GetU16LE(buffer.data() + hw::kChecksum);
}

void TForm1::StoreReceivedHardwareSetup() {
  const auto r = config::DecodeHardwareRecord(kvlink::Receive.HardwarePacketBuffer);
  // A buffer of the wrong length changes nothing and leaves HardwareReceived as it was.
  if (!r) return;
  // A negative serial number is kept as 0.
  FactorySettings.HardwareSerialNumber = std::max<int16_t>(r->serialNumber, 0);
  monitor::StatusDisplay.LoggerMeterType = r->meterType;
  FactorySettings.RunStopSwitchSetting = r->runStopSwitch;
  FactorySettings.StatusLedSetting = r->statusLed;
  FactorySettings.RelayTable = r->relays;
  // Tells the caller a new record is stored. ShowReceivedHardwareSetup clears the flag once the
  // page shows it.
  kvlink::Receive.HardwareReceived = 1;
}

void TForm1::ShowReceivedHardwareSetup() {
  const auto combos = RelayCombos();
  for (int port = 1; port <= 19; ++port)
    combos[port - 1]->SetItemIndex(FactorySettings.RelayTable[RelayEntryOfPort(port)]);
  DeviceTypeCB->SetItemIndex(monitor::StatusDisplay.LoggerMeterType);
  UDSerialNumber->SetPosition(FactorySettings.HardwareSerialNumber);
  RunStopCB->SetItemIndex(FactorySettings.RunStopSwitchSetting);
  StatusLEDCB->SetItemIndex(FactorySettings.StatusLedSetting);
  // Last, after every control is filled.
  HardwarePanel->SetVisible(false);
  // 1 marks the page as matching the logger; HardwareSetupChange sets it back to 0.
  FactorySettings.HardwareCurrent = 1;
  kvlink::Receive.HardwareReceived = 0;
}

void TForm1::HardwareSetupChange(Control*) {
  // Any edit shows the panel and marks the page as no longer matching the logger.
  HardwarePanel->SetVisible(true);
  FactorySettings.HardwareCurrent = 0;
}

void TForm1::HardwareConfigClick(Control*) {
  config::ToggleFactoryPage(*Tabs, *TSHardware, *HardwareConfig, "Show Hardware Setup",
                            "Hide Hardware Setup");
}

void TForm1::BTSendHardwareSetupClick(Control* sender) {
  // The checksum it returns is not used. The buffer is rebuilt even when a check below refuses the
  // send.
  BuildHardwarePacket(sender);
  // What goes out is what was built now, whatever the receive step stores meanwhile.
  const auto record = kvlink::Receive.HardwarePacketBuffer;
  // The serial number must be positive, not merely selected.
  if (DeviceTypeCB->ItemIndex() < 0 || UDSerialNumber->Position() <= 0) {
    kvlink::ShowWarning("Hardware Configuration Error",
                        "A meter type and Non-zero SN MUST be selected");
    return;
  }
  // A combo without a choice would send -1 into the logger's factory settings.
  const auto combos = RelayCombos();
  const bool unchosen =
      RunStopCB->ItemIndex() < 0 || StatusLEDCB->ItemIndex() < 0 ||
      std::any_of(combos.begin(), combos.end(), [](auto* c) { return c->ItemIndex() < 0; });
  if (unchosen) {
    kvlink::ShowWarning("Hardware Configuration Error",
                        "Every relay, the Run/Stop Switch and the Status LED MUST be selected");
    return;
  }
  // A failed password check returns without a warning here.
  if (!config::CheckPassword(HWPassword->Text())) return;
  kvlink::SendHardwareBlock(kvlink::kLoggerSlot, record);
}

void TForm1::PasswordEditKeyDown(Control* sender, int& key) {
  // Assumes the sender is an Edit control.
  config::PasswordKeyDown(static_cast<toolkit::Edit&>(*sender), key);
}

void TForm1::PasswordEditChange(Control* sender) {
  config::PasswordTyped(static_cast<toolkit::Edit&>(*sender));
}

}  // namespace forms
