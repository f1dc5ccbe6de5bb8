/*
 * Builds 12-byte command packets and writes every command and record block to a port slot through
 * one writer. Before each write, the writer notes the slot's dropped-byte count. A change
 * afterwards means the write came up short, and a warning naming the command or block is raised
 * once per opening of the port. The only state shared between calls is LoggerWrites, which
 * ResetLoggerWrites clears.
 */
#include "link/Commands.h"

#include "link/ByteOrder.h"
#include "link/PortSlots.h"
#include "link/SerialFormats.h"
#include "link/Warning.h"
#include "platform/Format.h"

namespace kvlink {

// The one shared record of which port opening has already had the short-write warning.
LoggerWritesState LoggerWrites;

const char kShortWriteCaption[] = "Logger Port Write Timed Out";

namespace {

// What the operator knows a command by: the button or menu item that sends it.
const char* CommandDescription(uint8_t code) {
  // Unknown codes fall to the generic wording, so a new code still gets a usable warning.
  switch (code) {
    case CmdStop:
      return "the command Stop";
    case CmdBeginSample:
      return "the command Begin Sample";
    case CmdLoadFactoryDefaults:
      return "the command to load the default hardware setup";
    case CmdSetLoggerId:
      return "the command to change the logger ID";
    case CmdSleepUntil:
      return "the command Sleep";
    case CmdGetHardware:
      return "the command Get Hardware Configuration";
    case CmdAckBlock:
      return "the acknowledgement of an upload block";
    case CmdGetSetup:
      return "the command Get Setup";
    case CmdGetCalibration:
      return "the command Get Analog Calibration";
    case CmdSetClock:
      return "the command to set the logger's clock";
    case CmdResetToDefaults:
      return "the command Load Default Flash Setup";
    case CmdExitToMonitor:
      return "the command Reset To Monitor";
    case CmdSendDirectory:
      return "the command Get Logger Directory";
    case CmdRequestUpload:
      return "the request to upload a run";
    case CmdClearMemory:
      return "the command Clear Logger Memory";
    default:
      return "a command";
  }
}

}  // namespace

CommandPacket BuildCommandPacket(uint8_t code, int16_t arg16, int32_t arg32) {
  CommandPacket p{};
  p[0] = p[1] = kReplyPacket;  // the command marker is type 2, doubled
  // Bytes 2 and 3 both carry the code, and SendCommandPacket later reads the code for the warning
  // back from byte 2.
  p[2] = p[3] = code;
  // The 32-bit argument goes at offset 4 and the 16-bit one at 8, the reverse of the parameter
  // order.
  PutI32LE(&p[4], arg32);
  PutI16LE(&p[8], arg16);
  // The checksum covers bytes 0 to 9 and is written into bytes 10 and 11.
  SealPacket(p.data(), p.size());
  return p;
}

void SendCommand(int slot, uint8_t code) {
  SendCommandWithArgs(slot, code, 0, 0);
}

void SendCommandWithArgs(int slot, uint8_t code, int16_t arg16, int32_t arg32) {
  SendCommandPacket(slot, BuildCommandPacket(code, arg16, arg32));
}

void SendCommandPacket(int slot, const CommandPacket& packet) {
  WritePortBytes(slot, packet.size(), packet.data(), CommandDescription(packet[2]));
}

void WritePortBytes(int slot, size_t count, const uint8_t* bytes, const char* what) {
  // Taken before the write so that only drops caused by this write are counted.
  const uint64_t droppedBefore = PortDroppedBytes(slot);
  const size_t written = WritePort(slot, bytes, count);
  // Only bytes that the device had no room for within the wait: a closed slot takes
  // nothing and says nothing, and a device that went away is reported as such.
  if (PortDroppedBytes(slot) == droppedBefore) return;
  // Decided before the box: a timer tick while it is open writes again.
  if (!FirstTimeThisOpening(slot, LoggerWrites.ShortWriteWarned)) return;
  // The text reports how many bytes went out against the total.
  ShowWarning(kShortWriteCaption, ShortWriteText(slot, what, written, count));
}

void SendSetupBlock(int slot, const std::array<uint8_t, kSetupPacketLength>& record) {
  WritePortBytes(slot, record.size(), record.data(), "the setup");
}

void SendAnalogCalBlock(int slot, const std::array<uint8_t, kCalibrationPacketLength>& record) {
  WritePortBytes(slot, record.size(), record.data(), "the analog calibration");
}

void SendHardwareBlock(int slot, const std::array<uint8_t, kHardwarePacketLength>& record) {
  WritePortBytes(slot, record.size(), record.data(), "the hardware configuration");
}

std::string ShortWriteText(int slot, const char* what, size_t written, size_t count) {
  // The slot indexes PortSlots directly, so it must be a valid slot number.
  const PortSlot& s = PortSlots[static_cast<size_t>(slot)];
  // The two %c arguments start the text with a carriage return and line feed, and the total is
  // passed through CountOf with the words "byte" and "bytes".
  return platform::Format(
      "%c%cThe logger port (%s) took no more within the time its bytes need on the line: "
      "%s was not sent whole, %zu of its %s went out. Check that the logger is connected "
      "and reading at this speed. Until the port is opened again, no further write that "
      "fails is reported.",
      '\r', '\n', FormatPortStatus(s.comNumber, s.formatCode).c_str(), what, written,
      platform::CountOf(count, "byte", "bytes").c_str());
}

void ResetLoggerWrites() {
  // Sets ShortWriteWarned back to 0.
  LoggerWrites = {};
}

}  // namespace kvlink
