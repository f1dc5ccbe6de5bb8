#include "link/ReceiveStep.h"

#include <algorithm>
#include <cstring>

#include "link/ByteOrder.h"
#include "link/LinkStatistics.h"
#include "link/PortSlots.h"

namespace kvlink {

std::array<uint8_t, kReceiveBufferSize> ReceiveBuffer;
int32_t ReceiveFill = 0;
int32_t ExpectedDataLength = kDataPacketOverhead;

std::array<uint8_t, kSetupPacketLength> SetupPacketBuffer;
std::array<uint8_t, kReplyPacketLength> CommandReplyBuffer;
std::array<uint8_t, kStatusPacketLength> LoggerStatus;
std::array<uint8_t, kUploadBlockLength> ReceivedUploadBlock;
std::array<uint8_t, kDirectoryEntryLength> ReceivedDirectoryEntry;
std::array<uint8_t, kCalibrationPacketLength> CalibrationPacketBuffer;
std::array<uint8_t, kHardwarePacketLength> HardwarePacketBuffer;
std::array<uint8_t, kReceiveBufferSize> ReceivedDataPacket;

int SetupReceived = 0;
int StatusReceived = 0;
int HardwareReceived = 0;

namespace {

bool gStepRunning = false;
PacketConsumer gConsumers[kDataPacket + 1];
ReplaySource gReplaySource;

// The step's running mark, released on every exit, an exception included.
class RunningMark {
 public:
  RunningMark() { gStepRunning = true; }
  ~RunningMark() { gStepRunning = false; }
};

bool StartsWithType(const uint8_t* buffer, int type) {
  return buffer[0] == type && buffer[1] == type;
}

// The fixed-length types, in the order they are tried.
constexpr int kFixedTypeOrder[] = {kStatusPacket, kDirectoryEntry,    kUploadBlock,   kSetupPacket,
                                   kReplyPacket,  kCalibrationPacket, kHardwarePacket};

uint8_t* StoreFor(int type) {
  switch (type) {
    case kSetupPacket:
      return SetupPacketBuffer.data();
    case kReplyPacket:
      return CommandReplyBuffer.data();
    case kStatusPacket:
      return LoggerStatus.data();
    case kUploadBlock:
      return ReceivedUploadBlock.data();
    case kDirectoryEntry:
      return ReceivedDirectoryEntry.data();
    case kCalibrationPacket:
      return CalibrationPacketBuffer.data();
    case kHardwarePacket:
      return HardwarePacketBuffer.data();
    case kDataPacket:
      return ReceivedDataPacket.data();
    default:
      return nullptr;
  }
}

void DropBytes(int32_t count) {
  if (count <= 0) return;
  ReceiveFill -= count;
  ShiftReceiveBuffer(ReceiveBuffer.data(), count, ReceiveFill);
}

void Dispatch(int type, int recordingType) {
  const int length = type == kDataPacket ? ExpectedDataLength : FixedPacketLength(type);
  uint8_t* store = StoreFor(type);
  std::memcpy(store, ReceiveBuffer.data(), static_cast<size_t>(length));
  ReceiveFill -= length;
  ShiftReceiveBuffer(ReceiveBuffer.data(), length, ReceiveFill);
  if (type == kDataPacket) ExpectedDataLength = kDataPacketOverhead;

  // The packet has left the buffer: a consumer that opens a box cannot see it twice.
  switch (type) {
    case kSetupPacket:
      SetupReceived = 1;
      break;
    case kStatusPacket:
      StatusReceived = 1;
      break;
    case kDataPacket: {
      uint32_t n = static_cast<uint32_t>(length - kDataPacketOverhead);
      LinkStatistics.MaxDataLengthThisSecond = std::max(LinkStatistics.MaxDataLengthThisSecond, n);
      break;
    }
    default:
      break;
  }
  if (gConsumers[type]) gConsumers[type](store, length, recordingType);
}

}  // namespace

void ShiftReceiveBuffer(uint8_t* buffer, int32_t removed, int32_t remaining) {
  if (remaining > 0) std::memmove(buffer, buffer + removed, static_cast<size_t>(remaining));
}

int RecognisePacket(const uint8_t* buffer, int32_t fill) {
  if (StartsWithType(buffer, kDataPacket)) {
    if (fill < ExpectedDataLength) return -1;
    if (ExpectedDataLength == kDataPacketOverhead) {
      const int32_t n = GetU16BE(buffer + kDataLengthOffset);
      if (n > kMaxDataLength) {
        LinkStatistics.RejectedDataLength = static_cast<uint32_t>(n);
        ExpectedDataLength = kDataPacketOverhead;
        return -2;
      }
      if (n == 0) {
        if (PacketChecksumOk(buffer, kDataPacketOverhead)) return kDataPacket;
        // An empty record with a bad checksum is no packet: try the other types.
      } else {
        ExpectedDataLength = n + kDataPacketOverhead;
        if (fill < ExpectedDataLength) return -1;
        if (PacketChecksumOk(buffer, static_cast<size_t>(ExpectedDataLength))) return kDataPacket;
        ExpectedDataLength = kDataPacketOverhead;
        return -3;
      }
    } else {
      if (PacketChecksumOk(buffer, static_cast<size_t>(ExpectedDataLength))) return kDataPacket;
      ExpectedDataLength = kDataPacketOverhead;
      return -4;
    }
  }
  for (int type : kFixedTypeOrder) {
    if (!StartsWithType(buffer, type)) continue;
    const int length = FixedPacketLength(type);
    if (fill < length) return -1;
    if (PacketChecksumOk(buffer, static_cast<size_t>(length))) return type;
  }
  return 0;
}

int ReceiveLoggerPackets(int recordingType) {
  // A timer event delivered while a consumer below waits in a modal box.
  if (gStepRunning) return 0;
  RunningMark mark;

  int result = 0;
  size_t count = 0;
  uint8_t* free = ReceiveBuffer.data() + ReceiveFill;
  const size_t room = static_cast<size_t>(kReceiveBufferSize - ReceiveFill);
  if (recordingType == kRecordingReplay || recordingType == kRecordingReplayLoop) {
    result = 2;
    ReceiveFill = 0;
    ExpectedDataLength = kDataPacketOverhead;
    if (gReplaySource) {
      int delivered = gReplaySource(ReceiveBuffer.data(), kReceiveBufferSize);
      count = static_cast<size_t>(std::clamp(delivered, 0, kReceiveBufferSize));
    }
  } else {
    count = ReadPort(kLoggerSlot, free, room);
  }

  if (count > 0) {
    result = 1;
    LinkStatistics.TotalInputBytes += static_cast<uint32_t>(count);
    ReceiveFill += static_cast<int32_t>(count);
  }

  // Bytes that start no packet are dropped one at a time; a "no packet here" changes
  // no state, so the scan moves an offset and the buffer is shifted once at the end
  // (shifting per byte made a tick over a full buffer of noise cost ~4000 moves).
  int32_t skipped = 0;
  while (ReceiveFill - skipped >= kShortestPacket) {
    const int r = RecognisePacket(ReceiveBuffer.data() + skipped, ReceiveFill - skipped);
    if (r == 0) {
      ++skipped;
      continue;
    }
    DropBytes(skipped);
    skipped = 0;
    if (r > 0) {
      LinkStatistics.PacketCount += 1;
      result = 2;
      Dispatch(r, recordingType);
    } else if (r <= -2) {
      DropBytes(1);
    }
    break;
  }
  DropBytes(skipped);
  return result;
}

void ResetLoggerReceiveBuffer() {
  uint8_t scratch[4095];
  ReadPort(kLoggerSlot, scratch, sizeof scratch);
  ReceiveFill = 0;
  ExpectedDataLength = kDataPacketOverhead;
}

void SetPacketConsumer(int type, PacketConsumer consumer) {
  if (type >= 1 && type <= kDataPacket) gConsumers[type] = std::move(consumer);
}

void SetReplaySource(ReplaySource source) {
  gReplaySource = std::move(source);
}

void ResetReceiveStep() {
  ReceiveFill = 0;
  ExpectedDataLength = kDataPacketOverhead;
  SetupReceived = StatusReceived = HardwareReceived = 0;
  gStepRunning = false;
  for (auto& c : gConsumers) c = nullptr;
  gReplaySource = nullptr;
  SetupPacketBuffer.fill(0);
  CommandReplyBuffer.fill(0);
  LoggerStatus.fill(0);
  ReceivedUploadBlock.fill(0);
  ReceivedDirectoryEntry.fill(0);
  CalibrationPacketBuffer.fill(0);
  HardwarePacketBuffer.fill(0);
  ReceivedDataPacket.fill(0);
}

}  // namespace kvlink
