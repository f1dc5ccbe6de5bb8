// Once per 5 ms tick: read what arrived on the logger port, find at most one
// complete packet at the buffer's start, check it, take it out of the buffer and
// only then hand it to its owner.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "link/Packets.h"

namespace kvlink {

constexpr int kReceiveBufferSize = kDataPacketOverhead + kMaxDataLength;  // 4132

extern std::array<uint8_t, kReceiveBufferSize> ReceiveBuffer;
extern int32_t ReceiveFill;
// n + 36 of a data packet whose header lies at the buffer's start; 36 = none pending.
extern int32_t ExpectedDataLength;

// One store per type, overwritten by the next packet of that type.
extern std::array<uint8_t, kSetupPacketLength> SetupPacketBuffer;
extern std::array<uint8_t, kReplyPacketLength> CommandReplyBuffer;
extern std::array<uint8_t, kStatusPacketLength> LoggerStatus;
extern std::array<uint8_t, kUploadBlockLength> ReceivedUploadBlock;
extern std::array<uint8_t, kDirectoryEntryLength> ReceivedDirectoryEntry;
extern std::array<uint8_t, kCalibrationPacketLength> CalibrationPacketBuffer;
extern std::array<uint8_t, kHardwarePacketLength> HardwarePacketBuffer;
extern std::array<uint8_t, kReceiveBufferSize> ReceivedDataPacket;

// Raised for the once-per-second display step.
extern int SetupReceived;
extern int StatusReceived;
extern int HardwareReceived;

// RecogniseResult: 1..8 a complete good packet of that type; 0 no packet starts at
// the first byte; -1 not complete yet; -2 data length above 4096; -3 data packet
// checksum failed; -4 pending data packet checksum failed once complete.
int RecognisePacket(const uint8_t* buffer, int32_t fill);

// ReceiveResult: 0 nothing read, nothing handled; 1 bytes read but no packet
// handled; 2 a packet handled, or a replay runs and delivered nothing.
int ReceiveLoggerPackets(int recordingType);

// Drops what is queued on the logger port and empties the buffer.
void ResetLoggerReceiveBuffer();
void ShiftReceiveBuffer(uint8_t* buffer, int32_t removed, int32_t remaining);

// Recording types 5 and 6 replay an archive in place of the port.
constexpr int kRecordingReplay = 5;
constexpr int kRecordingReplayLoop = 6;

// The owner of a packet type, called after the packet has left the buffer, with
// the packet's store and the recording type of this step.
using PacketConsumer = std::function<void(const uint8_t* packet, int length, int recordingType)>;
void SetPacketConsumer(int type, PacketConsumer consumer);
// The replay's supply: places at most one complete data packet at `buffer` and
// returns its length, 0 when it delivers nothing this tick.
using ReplaySource = std::function<int(uint8_t* buffer, int room)>;
void SetReplaySource(ReplaySource source);

void ResetReceiveStep();

}  // namespace kvlink
