#include "link/Commands.h"

#include "link/ByteOrder.h"
#include "link/PortSlots.h"

namespace kvlink {

CommandPacket BuildCommandPacket(uint8_t code, int16_t arg16, int32_t arg32) {
  CommandPacket p{};
  p[0] = p[1] = kReplyPacket;  // the command marker is type 2, doubled
  p[2] = p[3] = code;
  PutI32LE(&p[4], arg32);
  PutI16LE(&p[8], arg16);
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
  WritePort(slot, packet.data(), packet.size());
}

void WritePortBytes(int slot, size_t count, const uint8_t* bytes) {
  WritePort(slot, bytes, count);
}

void SendSetupBlock(int slot, const std::array<uint8_t, kSetupPacketLength>& record) {
  WritePort(slot, record.data(), record.size());
}

void SendAnalogCalBlock(int slot, const std::array<uint8_t, kCalibrationPacketLength>& record) {
  WritePort(slot, record.data(), record.size());
}

void SendHardwareBlock(int slot, const std::array<uint8_t, kHardwarePacketLength>& record) {
  WritePort(slot, record.data(), record.size());
}

}  // namespace kvlink
