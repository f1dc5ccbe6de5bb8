// All serial input and output goes through one table of 30 port slots: slot 0 is
// the logger port, slots 1..8 the PC-Logger ports; the rest are never opened.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/SerialPort.h"

namespace toolkit {
class ComboBox;
}

namespace kvlink {

constexpr int kPortSlotCount = 30;
constexpr int kLoggerSlot = 0;
constexpr int kMaxComNumber = 20;
// The receive step reads the logger port every tick of Timer10ms, every 5 ms.
constexpr int kReceiveTickMs = 5;

struct PortSlot {
  platform::SerialPort port;
  platform::LineFormat lineSettings;  // last applied to the device
  int comNumber = 0;                  // 1..20 when open; 0 = closed (the only test)
  int formatCode = 6;                 // decides the line settings of the next open
};

extern std::array<PortSlot, kPortSlotCount> PortSlots;

// Every slot closed (comNumber 0) with format code 6; opens nothing, closes nothing.
void ResetPortTables();
// Stores a slot's format code from a baud rate and data bits; other bauds change nothing.
void SetPortBaudCode(int slot, int baud, int dataBits);
// 0 stores nothing; 1..11 store that format; anything else 9600 8N1. Returns `code`.
int SetPortSetupCode(int slot, int code);
// Opens COM n with the slot's format. A failure shows "Could Not Open COM%1d" and
// writes the device and the system's reason to standard error.
void OpenCommPort(int slot, int comNumber);
bool IsPortOpen(int slot);
void CloseCommPort(int slot);
// Writes synchronously (bounded in time: what the device takes in no more than its
// bytes' wire time and a margin; the rest is dropped and counted, PortDroppedBytes).
// Returns the bytes written; a closed slot takes nothing. The logger port's commands,
// blocks and texts go this way, through kvlink::WritePortBytes (link/Commands.h), which
// tells the operator when some did not go out.
size_t WritePort(int slot, const uint8_t* bytes, size_t count);
// Gives the port what its queue takes at once and never waits: what does not fit is
// dropped and counted (PortDroppedBytes). The PC output ports go this way, since a
// line fed more than it carries would otherwise hold the program at every write.
// Returns the bytes written; a closed slot takes nothing.
size_t WritePortWithoutWaiting(int slot, const uint8_t* bytes, size_t count);
// Places up to `room` bytes; never waits; a closed slot gives 0.
size_t ReadPort(int slot, uint8_t* buffer, size_t room);
// Bytes received and waiting to be read; 0 for a closed slot.
size_t PortQueuedBytes(int slot);
// Bytes dropped because the port's buffer was full, since the slot was opened.
uint64_t PortOverrunBytes(int slot);
// Bytes a write dropped because the device took no more, since the slot was opened.
uint64_t PortDroppedBytes(int slot);
// For a warning given once per opening of a slot's port: true the first time it is
// asked during the present opening with the same `warnedOpening`, which keeps the
// opening last warned of. False while the slot is closed.
bool FirstTimeThisOpening(int slot, uint64_t& warnedOpening);
// Closes, stores the code, and opens COM `comIndex` unless the code is 0 or no
// port is selected. Returns the code, or 0 when the slot stays closed.
int OpenPortWithSetup(int slot, int comIndex, int code);
// The port combo to item 0, the slot closed and its format following the format combo.
void ResetPortSlot(int slot, toolkit::ComboBox& portCombo, toolkit::ComboBox& formatCombo);

// Closes every open slot without a message: for tearing the program down.
void ReleaseAllPorts();

}  // namespace kvlink
