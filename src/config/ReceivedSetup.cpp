// The setup the logger sent, shown on the Port Setup and Logger Control pages: every
// control takes the received value, the logger port takes the format the logger's host
// port reports, and the pages are marked current.
//
// Writes from code fire no change handlers, so nothing here marks the setup not
// current or re-applies the rate rules behind the received values.
#include "config/SetupCodes.h"
#include "config/SetupPages.h"
#include "config/SetupRecord.h"
#include "forms/Forms.h"
#include "link/PortSlots.h"
#include "link/ReceiveStep.h"
#include "link/SerialFormats.h"
#include "monitor/DisplayModes.h"

namespace forms {

namespace {

// The host port is never off: a baud of no format, 0 included, is taken as 9600 8N1.
kvlink::SerialFormatCode HostPortCode(int32_t baud, int16_t dataBits) {
  if (baud == 0) return kvlink::kFormat9600;
  return config::BaudToSetupCode(baud, dataBits);
}

// The cut-off the logger works to: the highest of its active ports', never below 6.5 V.
int16_t ReceivedCutOff(const config::SetupRecord& s) {
  int16_t c = 65;
  for (size_t n = 1; n < config::setup::kPorts; ++n)
    if (s.portType[n] != config::kPortOff && s.cutOff[n] > c) c = s.cutOff[n];
  return c;
}

}  // namespace

void TForm1::SetDurationControls(int32_t seconds, toolkit::UpDown* count, toolkit::ComboBox* unit) {
  // The count goes in two writes, so that its edit is rewritten even when the count
  // equals the one shown.
  if (seconds == 0) {
    count->SetPosition(1);
    count->SetPosition(0);
    unit->SetItemIndex(config::kSeconds);
    return;
  }
  count->SetPosition(0);
  if (seconds % 3600 == 0) {
    count->SetPosition(seconds / 3600);
    unit->SetItemIndex(config::kHours);
  } else if (seconds % 60 == 0) {
    count->SetPosition(seconds / 60);
    unit->SetItemIndex(config::kMinutes);
  } else {
    count->SetPosition(seconds);
    unit->SetItemIndex(config::kSeconds);
  }
}

void TForm1::ShowLoggerSetup() {
  const auto record = config::DecodeSetupRecord(kvlink::Receive.SetupPacketBuffer);
  if (!record) {
    kvlink::Receive.SetupReceived = 0;
    return;
  }
  const config::SetupRecord& s = *record;

  // The schedule.
  SetDurationControls(s.delaySeconds, DelayUD, DelayCombo);
  SetDurationControls(s.preFlushSeconds, PreFlushUD, PreFlushCombo);
  SetDurationControls(s.warmupSeconds, WarmupUD, WarmupCombo);
  SetDurationControls(s.flushSeconds, FlushUD, FlushCombo);
  SetDurationControls(s.sampleSeconds, SampleUD, SampleCombo);
  SetDurationControls(s.intervalSeconds, IntervalUD, IntervalCombo);

  // A code no item carries leaves its combo without a selection, and Send Setup refuses
  // until the operator chooses one.
  OutputCB->SetItemIndex(s.outputFormat);
  FileCB->SetItemIndex(s.fileFormat);

  // The Data Status page starts over with the new setup.
  for (int n = 1; n <= 8; ++n) {
    MTypeLabel[n]->SetCaption("OFF");
    MStatusLabel[n]->SetCaption("0");
    MFileSizeLabel[n]->SetCaption("0 K");
  }

  // The logger's host port: the logger port follows it when the caller reopens it.
  const kvlink::SerialFormatCode hostCode = HostPortCode(s.baud[0], s.dataBits[0]);
  const platform::LineFormat hostLine = kvlink::LineFormatForCode(hostCode);
  kvlink::SetPortBaudCode(kvlink::kLoggerSlot, hostLine.baud, hostLine.dataBits);
  LoggerSetupCB->SetItemIndex(hostCode);
  CBHostPortSetup->SetItemIndex(hostCode);

  // Ports 1..8: entries 1..8 of the record's port arrays.
  SetSerialPortSetups(std::span(s.portType).subspan<1, 8>(), std::span(s.baud).subspan<1, 8>(),
                      std::span(s.dataBits).subspan<1, 8>());
  for (int n = 1; n <= 8; ++n) MTypeLabel[n]->SetCaption(config::PortTypeLabel(s.portType[n]));
  for (int n = 1; n <= 7; ++n) AnalogValue[n]->SetCaption("0.000");

  SetAnalogStates(std::span(s.analogState).subspan<1, 7>());
  SetPumpStates(s.pumpState);
  CBAutoStart->SetChecked(s.autoStart != 0);

  const int16_t cutOff = ReceivedCutOff(s);
  UDLVCutOff->SetPosition(cutOff);
  LBLowVoltage->SetCaption(config::CutOffText(cutOff));

  // The rate as received, after everything that could have moved it.
  UDAnalogRate->SetPosition(s.analogRateHz > 0 ? s.analogRateHz : 1);
  ShowAnalogRate();

  SetOncePerHourMask(s.oncePerHourMask);
  TimeSourceCB->SetItemIndex(s.timeSource);
  ModeCB->SetItemIndex(s.mode);
  // Outside the moored modes this hides and clears the boxes the mask just checked.
  const int mode = ModeCB->ItemIndex();
  SetPolledMode(mode == config::kModeMoored || mode == config::kModePolledMoored);
  ShowPolledButtons(mode == config::kModePolledMoored);

  // The logger's mode in the logger status group.
  ShowLoggerMode(ModeCB->ItemIndex(), LoggerMode);
  LoggerMode->SetVisible(true);
  // Once more, now that the label is visible: it was coloured while it may have been hidden.
  ColorModeLabels(monitor::DisplayModes.CurrentDisplayMode, monitor::DisplayModes.ShownLoggerMode);

  SetSetupCurrent(1);
  kvlink::Receive.SetupReceived = 0;
}

}  // namespace forms
