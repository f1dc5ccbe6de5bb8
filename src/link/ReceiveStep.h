// Once per 5 ms tick: read what arrived on the logger port, find at most one
// complete packet at the buffer's start, check it, take it out of the buffer and
// only then hand it to its owner.
//
// The step is two halves: the read, which places bytes after the fill (from the
// logger port, or the replay's packet), and the scan over the bytes already in the
// buffer. Tests, the fuzzer and the upload's tests feed the scan directly.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "link/Packets.h"

namespace kvlink {

constexpr int kReceiveBufferSize = kDataPacketOverhead + kMaxDataLength;  // 4132

struct ReceiveState {
  // Bytes read and not yet consumed, always from the start.
  std::array<uint8_t, kReceiveBufferSize> ReceiveBuffer{};
  int32_t ReceiveFill = 0;
  // n + 36 of a data packet whose header lies at the buffer's start; 36 = none pending.
  int32_t ExpectedDataLength = kDataPacketOverhead;
  // Set while a step is under way: a timer event delivered while a consumer waits
  // in a modal box must not enter it again.
  bool StepRunning = false;
  // The last step read no byte and left the buffer as it was: what the buffer holds
  // becomes no packet without more bytes.
  bool Settled = false;

  // One store per type, overwritten by the next packet of that type.
  std::array<uint8_t, kSetupPacketLength> SetupPacketBuffer{};
  std::array<uint8_t, kReplyPacketLength> CommandReplyBuffer{};
  std::array<uint8_t, kStatusPacketLength> LoggerStatus{};
  std::array<uint8_t, kUploadBlockLength> ReceivedUploadBlock{};
  std::array<uint8_t, kDirectoryEntryLength> ReceivedDirectoryEntry{};
  std::array<uint8_t, kCalibrationPacketLength> CalibrationPacketBuffer{};
  std::array<uint8_t, kHardwarePacketLength> HardwarePacketBuffer{};
  std::array<uint8_t, kReceiveBufferSize> ReceivedDataPacket{};

  // Raised for the once-per-second display step.
  int SetupReceived = 0;
  int StatusReceived = 0;
  int HardwareReceived = 0;

  // Where a read places its bytes: after the fill, up to the buffer's end.
  uint8_t* FreeSpace() { return ReceiveBuffer.data() + ReceiveFill; }
  size_t FreeRoom() const { return static_cast<size_t>(kReceiveBufferSize - ReceiveFill); }
};
extern ReceiveState Receive;

// RecogniseResult: 1..8 a complete good packet of that type; 0 no packet starts at
// the first byte; -1 not complete yet; -2 data length above 4096; -3 data packet
// checksum failed; -4 pending data packet checksum failed once complete.
// Reads and updates the pending data packet length.
int RecognisePacket(const uint8_t* buffer, int32_t fill, int32_t& expectedDataLength);

// The scan half of the step: `count` bytes have just been placed after the fill.
// They are counted, then at most one packet is recognised (noise before it dropped),
// taken out of the buffer and handed on. ReceiveResult: 0 no bytes and no packet;
// 1 bytes but no packet; 2 a packet handled. The running mark is the caller's: the
// step holds it around its read and this scan.
int ScanReceivedBytes(ReceiveState& state, size_t count, int recordingType);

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
// Told of the bytes each step places after the fill, as read, before any packet is
// looked for (the raw display's logger source).
using ReceivedBytesTap = std::function<void(const uint8_t* bytes, size_t count)>;
void SetReceivedBytesTap(ReceivedBytesTap tap);
// The replay's supply: places at most one complete data packet at `buffer` and
// returns its length, 0 when it delivers nothing this tick.
using ReplaySource = std::function<int(uint8_t* buffer, int room)>;
void SetReplaySource(ReplaySource source);

// The state back to its start; consumers, the tap and the replay source disconnected.
void ResetReceiveStep();

}  // namespace kvlink
