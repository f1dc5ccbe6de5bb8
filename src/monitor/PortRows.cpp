// The status-driven port rows: which port, analog and pump rows, and which of their
// once-per-hour boxes, the window shows; the Data Status page's values.
#include "monitor/PortRows.h"

#include "forms/Forms.h"
#include "link/PortSlots.h"
#include "platform/Format.h"

namespace monitor {

PortRowsState PortRows;

void ResetPortRows() {
  PortRows = {};
}

std::string PortFileSizeText(int32_t size) {
  // The division truncates: 1023 shows as 1023, 1024 as 1 K, and 2047 still as 1 K.
  if (size < 1024) return platform::Format("%d", size);
  return platform::Format("%d K", size / 1024);
}

std::string AnalogFileSizeText(int32_t size) {
  // Uses the same cut at 1024, with a lowercase k.
  if (size <= 1023) return platform::Format("%ld", static_cast<long>(size));
  return platform::Format("%ld k", static_cast<long>(size / 1024));
}

}  // namespace monitor

namespace forms {

using monitor::PortRows;

void TForm1::InitPortStatusControls() {
  // Entry k of the form's arrays fills row k - 1, so the rows are 0-based while the labels are
  // 1-based.
  for (int k = 1; k <= 8; ++k)
    PortRows.PortStatusRows[k - 1] = {MLabel[k],     MBPSLabel[k],    MFSLabel[k],
                                      MTypeLabel[k], MStatusLabel[k], MFileSizeLabel[k]};
  for (int k = 1; k <= 7; ++k) PortRows.AnalogStatusRows[k - 1] = {LBA[k], AnalogValue[k]};
  // Analog row 7 is the file-size pair rather than a channel.
  PortRows.AnalogStatusRows[7] = {AnalogFS, AnalogFileSizeLabel};
}

void TForm1::ShowPortStatusRow(int row, int flag) {
  // Rows outside 0..7 are ignored, and empty label slots are skipped.
  if (row < 0 || row >= 8) return;
  for (toolkit::Label* l : PortRows.PortStatusRows[row])
    if (l) l->SetVisible(flag != 0);
}

void TForm1::ShowAnalogStatusRow(int row, int flag) {
  if (row < 0 || row >= 8) return;
  for (toolkit::Label* l : PortRows.AnalogStatusRows[row])
    if (l) l->SetVisible(flag != 0);
}

void TForm1::ShowRemoteHostPanel(int32_t on) {
  // Only a change lays out the left column again, since FormResize stacks the visible panels.
  if (on == PortRows.ShownRemoteHostState) return;
  RemoteHostPanel->SetVisible(on == 1);
  FormResize(nullptr);
  PortRows.ShownRemoteHostState = on;
}

void TForm1::ApplyStatusPortLayout(int16_t meterType, uint16_t serialMask, uint16_t analogMask,
                                   uint16_t pumpMask, int16_t powerBits) {
  monitor::PortLayoutValues& cache = PortRows.PortLayoutCache;
  // Only types 0 and 1 rename the ports; any other type leaves the names as they are.
  if (meterType != cache.meterType && (meterType == 0 || meterType == 1)) {
    for (int k = 1; k <= 8; ++k) {
      // Type 0 has its qm2 on the first port and numbers the others from 1.
      const std::string name =
          meterType == 0 ? (k == 1 ? std::string("qm2:") : platform::Format("Port %d:", k - 1))
                         : platform::Format("Port %d:", k);
      LBS[k]->SetCaption(name);
      MLabel[k]->SetCaption(name);
    }
    // Remembered as applied at once: waiting for the next full pass would leave a
    // later return to the earlier type (0, 1, 0 with the same masks) misnamed.
    cache.meterType = meterType;
  }

  // Bit 9 of the serial mask switches the remote-host panel. This runs on every call, ahead of the
  // cache check.
  ShowRemoteHostPanel((serialMask >> 9) & 1);

  const int32_t enabled = OncePerHourEnabled();
  // The meter type is not part of this comparison, so a type change alone renames the ports but
  // does not redo the rows.
  if (PortRows.PortLayoutApplied && serialMask == cache.serialMask &&
      analogMask == cache.analogMask && pumpMask == cache.pumpMask &&
      powerBits == cache.powerBits && enabled == cache.oncePerHourEnabled)
    return;

  HostType->SetCaption("Host:");
  bool anyAnalog = false;
  for (int j = 0; j < 8; ++j) {
    // Bit j of each mask drives row j: serial rows 0..7, analog rows 0..6 and pump rows 0..3. For
    // example, analogMask 0x05 shows analog rows 0 and 2.
    const unsigned bit = 1u << j;
    const int serial = (serialMask & bit) != 0;
    ShowPortStatusRow(j, serial);
    ShowSerialPortRow(j, serial, enabled);
    if (j < 7) {
      const int analog = (analogMask & bit) != 0;
      anyAnalog = anyAnalog || analog;
      ShowAnalogStatusRow(j, analog);
      ShowAnalogPortRow(j, analog, enabled);
    }
    if (j < 4) ShowPumpPortRow(j, (pumpMask & bit) != 0, enabled);
  }
  ShowOncePerHourBoxes(enabled != 0);

  // The file-size row shows when any of analog rows 0..6 is shown.
  ShowAnalogStatusRow(7, anyAnalog);
  LBSerial->SetVisible(serialMask != 0);
  LBAnalogSetup->SetVisible(analogMask != 0);
  LBAnalog->SetVisible(analogMask != 0);
  LBPump->SetVisible(pumpMask != 0);

  // Caching after the full pass lets a later status with the same masks, power bits and
  // once-per-hour setting skip it.
  cache = {meterType, serialMask, analogMask, pumpMask, powerBits, enabled};
  PortRows.PortLayoutApplied = true;
}

void TForm1::ShowAnalogValues(std::span<const int16_t, 8> analog, int32_t size) {
  for (int n = 1; n <= 7; ++n)
    AnalogValue[n]->SetCaption(platform::Format("%5.3f", analog[n] * 0.001));
  AnalogFileSizeLabel->SetCaption(monitor::AnalogFileSizeText(size));
}

void TForm1::ShowPortRates(std::span<const int16_t, 9> rates, std::span<const int32_t, 11> sizes) {
  for (int k = 1; k <= 8; ++k) {
    // A negative rate marks a per-record size: -64 shows as 64 under Bytes/Record.
    const bool perRecord = rates[k] < 0;
    MBPSLabel[k]->SetCaption(perRecord ? "Bytes/Record:" : "Bytes/Second:");
    const int value = perRecord ? -rates[k] : rates[k];
    MStatusLabel[k]->SetCaption(platform::Format("%d", value));
    MFileSizeLabel[k]->SetCaption(monitor::PortFileSizeText(sizes[k]));
  }
}

void TForm1::ShowPcPortLabels() {
  bool any = false;
  for (int k = 1; k <= 8; ++k) {
    const bool open = kvlink::IsPortOpen(k);
    DSPCPort[k]->SetVisible(open);
    any = any || open;
  }
  // The group label shows when at least one of PC ports 1..8 is open.
  DSPCPorts->SetVisible(any);
}

}  // namespace forms
