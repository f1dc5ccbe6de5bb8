/*
 * Keeps the table of port slots and routes every open, close, read and write through it. A slot
 * counts as open only while its comNumber is non-zero, so reads, writes and counter queries return
 * 0 on a closed or out-of-range slot. The slot's formatCode decides the line settings that the
 * next OpenCommPort applies. OpenPortWithSetup closes the slot, stores the code and then opens, in
 * that order.
 */
#include "link/PortSlots.h"

#include <cstdio>

#include "link/SerialFormats.h"
#include "toolkit/Controls.h"
#include "toolkit/Dialogs.h"

namespace kvlink {

std::array<PortSlot, kPortSlotCount> PortSlots;

namespace {
bool ValidSlot(int slot) {
  return slot >= 0 && slot < kPortSlotCount;
}
}  // namespace

void ResetPortTables() {
  for (PortSlot& s : PortSlots) {
    s.comNumber = 0;
    s.formatCode = kFormat9600;
  }
}

void SetPortBaudCode(int slot, int baud, int dataBits) {
  if (!ValidSlot(slot)) return;
  int& code = PortSlots[slot].formatCode;
  // Only the nine listed bauds change the code, and data bits matter only at 4800 and 9600. There,
  // any value but 8 picks the 7E1 code. For example, 9600 with 7 bits stores 7, while 300 keeps
  // the old code.
  switch (baud) {
    case 600:
      code = kFormat600;
      break;
    case 1200:
      code = kFormat1200;
      break;
    case 2400:
      code = kFormat2400;
      break;
    case 4800:
      code = dataBits == 8 ? kFormat4800 : kFormat4800_7E1;
      break;
    case 9600:
      code = dataBits == 8 ? kFormat9600 : kFormat9600_7E1;
      break;
    case 19200:
      code = kFormat19200;
      break;
    case 38400:
      code = kFormat38400;
      break;
    case 57600:
      code = kFormat57600;
      break;
    case 115200:
      code = kFormat115200;
      break;
    default:
      break;
  }
}

// Codes 1..11 round-trip through their line format: code 5 gives 4800 with 7 bits, which
// SetPortBaudCode turns back into 5. Any other non-zero code, 12 included, stores code 6 (9600
// 8N1).
int SetPortSetupCode(int slot, int code) {
  if (code == kFormatOff) return code;
  if (code >= kFormat600 && code <= kFormat115200) {
    platform::LineFormat f = LineFormatForCode(code);
    SetPortBaudCode(slot, f.baud, f.dataBits);
  } else {
    SetPortBaudCode(slot, 9600, 8);
  }
  return code;
}

void OpenCommPort(int slot, int comNumber) {
  if (!ValidSlot(slot)) return;
  PortSlot& s = PortSlots[slot];
  // LineFormatForCode gives 9600 8N1 for a stored code outside 1..11.
  platform::LineFormat format = LineFormatForCode(s.formatCode);
  std::string error;
  // The receive step reads the logger port at every tick: its watch need not wake the
  // program for every byte of a live stream.
  s.port.SetReadEveryMs(slot == kLoggerSlot ? kReceiveTickMs : 0);
  // A failed configuration counts as a failed open: the device is closed again.
  if (comNumber < 1 || comNumber > kMaxComNumber ||
      !s.port.Open(platform::DeviceForCom(comNumber), format, &error)) {
    s.comNumber = 0;
    // The box keeps its fixed words; the terminal gets the device and the reason.
    if (!error.empty()) platform::ReportPortError(error);
    char caption[64], text[96];
    std::snprintf(caption, sizeof caption, "Could Not Open COM%1d", comNumber);
    std::snprintf(text, sizeof text, "COM%1d may already be assigned or may not exist", comNumber);
    toolkit::MessageBox(text, caption, toolkit::Buttons::OK, toolkit::Icon::None);
    return;
  }
  // The settings and the COM number are recorded only after a successful open, so IsPortOpen
  // becomes true only here.
  s.lineSettings = format;
  s.comNumber = comNumber;
}

bool IsPortOpen(int slot) {
  return ValidSlot(slot) && PortSlots[slot].comNumber != 0;
}

void CloseCommPort(int slot) {
  if (!ValidSlot(slot)) return;
  PortSlot& s = PortSlots[slot];
  if (s.comNumber != 0) {
    // The slot counts as closed before the box, so a timer tick during it reads nothing.
    s.comNumber = 0;
    if (!s.port.Close())
      toolkit::MessageBox("Could Not Close Comm  Port", "Comm Error", toolkit::Buttons::OK,
                          toolkit::Icon::None);
  }
  s.comNumber = 0;
}

size_t WritePort(int slot, const uint8_t* bytes, size_t count) {
  if (!IsPortOpen(slot) || count == 0) return 0;
  return PortSlots[slot].port.Write(bytes, count);
}

size_t WritePortWithoutWaiting(int slot, const uint8_t* bytes, size_t count) {
  if (!IsPortOpen(slot) || count == 0) return 0;
  return PortSlots[slot].port.WriteWithoutWaiting(bytes, count);
}

[[gnu::hot]] size_t ReadPort(int slot, uint8_t* buffer, size_t room) {
  if (!IsPortOpen(slot) || room == 0) return 0;
  return PortSlots[slot].port.Read(buffer, room);
}

size_t PortQueuedBytes(int slot) {
  return IsPortOpen(slot) ? PortSlots[slot].port.Buffered() : 0;
}

uint64_t PortOverrunBytes(int slot) {
  return IsPortOpen(slot) ? PortSlots[slot].port.OverrunBytes() : 0;
}

uint64_t PortDroppedBytes(int slot) {
  return IsPortOpen(slot) ? PortSlots[slot].port.DroppedWriteBytes() : 0;
}

// Openings() changes with each opening of the port. With warnedOpening 0 and Openings 3, the first
// call returns true and stores 3. Later calls return false until a reopening gives a new count.
bool FirstTimeThisOpening(int slot, uint64_t& warnedOpening) {
  if (!IsPortOpen(slot)) return false;
  const uint64_t opening = PortSlots[slot].port.Openings();
  if (warnedOpening == opening) return false;
  warnedOpening = opening;
  return true;
}

// A non-zero code is stored even when the slot then stays closed. A code of 0, or a comIndex
// outside 1..20, returns 0.
int OpenPortWithSetup(int slot, int comIndex, int code) {
  CloseCommPort(slot);
  SetPortSetupCode(slot, code);
  if (code == kFormatOff) return 0;
  if (comIndex >= 1 && comIndex <= kMaxComNumber) {
    OpenCommPort(slot, comIndex);
    return code;
  }
  return 0;
}

void ResetPortSlot(int slot, toolkit::ComboBox& portCombo, toolkit::ComboBox& formatCombo) {
  portCombo.SetItemIndex(0);
  // With comIndex 0 the slot is only closed and given the format combo's code; nothing is opened.
  OpenPortWithSetup(slot, 0, formatCombo.ItemIndex());
}

void ReleaseAllPorts() {
  // Calls Close on every slot, opened or not, and ignores what Close returns.
  for (PortSlot& s : PortSlots) {
    s.port.Close();
    s.comNumber = 0;
  }
}

}  // namespace kvlink
