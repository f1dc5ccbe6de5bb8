// Command packets (12 bytes, host to logger) and the block senders. No sender waits
// for an answer: whatever the logger sends back arrives through the receive step.
// Every write to the logger goes through WritePortBytes: one whose bounded wait ran out
// (a logger that has stopped reading) is warned of once per opening of the port, naming
// what did not go out whole.
//
//   offset 0  2  marker 02 02
//          2  2  command code, one byte doubled
//          4  4  Arg32, signed, little-endian
//          8  2  Arg16, signed, little-endian
//         10  2  Checksum16 of bytes 0..9
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "link/Packets.h"

namespace kvlink {

enum CommandCode : uint8_t {
  CmdStop = 0xA1,
  CmdBeginSample = 0xA2,
  CmdLoadFactoryDefaults = 0xA4,
  CmdSetLoggerId = 0xA6,
  CmdSleepUntil = 0xA7,
  CmdGetHardware = 0xA8,
  CmdAckBlock = 0xA9,
  CmdGetSetup = 0xAC,
  CmdGetCalibration = 0xAD,
  CmdSetClock = 0xAE,
  CmdResetToDefaults = 0xAF,
  CmdExitToMonitor = 0xB6,
  CmdSendDirectory = 0xB8,
  CmdRequestUpload = 0xBA,
  CmdClearMemory = 0xBD,
};

using CommandPacket = std::array<uint8_t, kCommandPacketLength>;

// A complete packet: marker, code, arguments, checksum.
CommandPacket BuildCommandPacket(uint8_t code, int16_t arg16, int32_t arg32);

void SendCommand(int slot, uint8_t code);
// Note the order: the 16-bit argument before the 32-bit one.
void SendCommandWithArgs(int slot, uint8_t code, int16_t arg16, int32_t arg32);
void SendCommandPacket(int slot, const CommandPacket& packet);
// Note the order: count before the bytes. `what` names the bytes for the warning when
// they do not all go out: "the setup", "a terminal line".
void WritePortBytes(int slot, size_t count, const uint8_t* bytes, const char* what);
// The records are written whole, as their builders filled them in.
void SendSetupBlock(int slot, const std::array<uint8_t, kSetupPacketLength>& record);
void SendAnalogCalBlock(int slot, const std::array<uint8_t, kCalibrationPacketLength>& record);
void SendHardwareBlock(int slot, const std::array<uint8_t, kHardwarePacketLength>& record);

struct LoggerWritesState {
  // The opening of the logger port that the short-write warning was last given for.
  uint64_t ShortWriteWarned = 0;
};
extern LoggerWritesState LoggerWrites;

// The warning's caption, and its text for `what` of which `written` of `count` bytes
// went out on `slot`.
extern const char kShortWriteCaption[];
std::string ShortWriteText(int slot, const char* what, size_t written, size_t count);

void ResetLoggerWrites();

}  // namespace kvlink
