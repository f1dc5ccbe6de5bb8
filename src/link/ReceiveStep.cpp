#include "link/ReceiveStep.h"

#include <algorithm>
#include <cstring>

#include "link/ByteOrder.h"
#include "link/LinkStatistics.h"
#include "link/PortSlots.h"

namespace kvlink {

ReceiveState Receive;

namespace {

// Not state: who takes the packets, connected by the application at start-up.
PacketConsumer gConsumers[kDataPacket + 1];
ReplaySource gReplaySource;
ReceivedBytesTap gReceivedBytesTap;

// The step's running mark, released on every exit, an exception included.
class RunningMark {
 public:
  explicit RunningMark(ReceiveState& state) : state_(state) { state_.StepRunning = true; }
  ~RunningMark() { state_.StepRunning = false; }

 private:
  ReceiveState& state_;
};

bool StartsWithType(const uint8_t* buffer, int type) {
  return buffer[0] == type && buffer[1] == type;
}

// The fixed-length types, in the order they are tried.
constexpr int kFixedTypeOrder[] = {kStatusPacket, kDirectoryEntry,    kUploadBlock,   kSetupPacket,
                                   kReplyPacket,  kCalibrationPacket, kHardwarePacket};

uint8_t* StoreFor(ReceiveState& s, int type) {
  switch (type) {
    case kSetupPacket:
      return s.SetupPacketBuffer.data();
    case kReplyPacket:
      return s.CommandReplyBuffer.data();
    case kStatusPacket:
      return s.LoggerStatus.data();
    case kUploadBlock:
      return s.ReceivedUploadBlock.data();
    case kDirectoryEntry:
      return s.ReceivedDirectoryEntry.data();
    case kCalibrationPacket:
      return s.CalibrationPacketBuffer.data();
    case kHardwarePacket:
      return s.HardwarePacketBuffer.data();
    case kDataPacket:
      return s.ReceivedDataPacket.data();
    default:
      return nullptr;
  }
}

void DropBytes(ReceiveState& s, int32_t count) {
  if (count <= 0) return;
  s.ReceiveFill -= count;
  ShiftReceiveBuffer(s.ReceiveBuffer.data(), count, s.ReceiveFill);
}

void Dispatch(ReceiveState& s, int type, int recordingType) {
  const int length = type == kDataPacket ? s.ExpectedDataLength : FixedPacketLength(type);
  uint8_t* store = StoreFor(s, type);
  std::memcpy(store, s.ReceiveBuffer.data(), static_cast<size_t>(length));
  DropBytes(s, length);
  if (type == kDataPacket) s.ExpectedDataLength = kDataPacketOverhead;

  // The packet has left the buffer: a consumer that opens a box cannot see it twice.
  switch (type) {
    case kSetupPacket:
      s.SetupReceived = 1;
      break;
    case kStatusPacket:
      s.StatusReceived = 1;
      break;
    case kDataPacket: {
      auto& stats = Link.LinkStatistics;
      const uint32_t n = static_cast<uint32_t>(length - kDataPacketOverhead);
      stats.MaxDataLengthThisSecond = std::max(stats.MaxDataLengthThisSecond, n);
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

int RecognisePacket(const uint8_t* buffer, int32_t fill, int32_t& expectedDataLength) {
  if (StartsWithType(buffer, kDataPacket)) {
    if (fill < expectedDataLength) return -1;
    if (expectedDataLength == kDataPacketOverhead) {
      const int32_t n = GetU16BE(buffer + kDataLengthOffset);
      if (n > kMaxDataLength) {
        expectedDataLength = kDataPacketOverhead;
        return -2;
      }
      if (n == 0) {
        if (PacketChecksumOk(buffer, kDataPacketOverhead)) return kDataPacket;
        // An empty record with a bad checksum is no packet: try the other types.
      } else {
        expectedDataLength = n + kDataPacketOverhead;
        if (fill < expectedDataLength) return -1;
        if (PacketChecksumOk(buffer, static_cast<size_t>(expectedDataLength))) return kDataPacket;
        expectedDataLength = kDataPacketOverhead;
        return -3;
      }
    } else {
      if (PacketChecksumOk(buffer, static_cast<size_t>(expectedDataLength))) return kDataPacket;
      expectedDataLength = kDataPacketOverhead;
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

[[gnu::hot]] int ScanReceivedBytes(ReceiveState& s, size_t count, int recordingType) {
  int result = 0;
  count = std::min(count, s.FreeRoom());
  if (count > 0) {
    result = 1;
    if (gReceivedBytesTap) gReceivedBytesTap(s.FreeSpace(), count);
    Link.LinkStatistics.TotalInputBytes += static_cast<uint32_t>(count);
    s.ReceiveFill += static_cast<int32_t>(count);
  }

  // Bytes that start no packet are dropped one at a time; a "no packet here" changes
  // no state, so the scan moves an offset and the buffer is shifted once at the end
  // (shifting per byte made a tick over a full buffer of noise cost ~4000 moves).
  int32_t skipped = 0;
  while (s.ReceiveFill - skipped >= kShortestPacket) {
    const uint8_t* head = s.ReceiveBuffer.data() + skipped;
    const int r = RecognisePacket(head, s.ReceiveFill - skipped, s.ExpectedDataLength);
    if (r == 0) {
      ++skipped;
      continue;
    }
    // The length an impossible data head carried stays with the statistics.
    if (r == -2) Link.LinkStatistics.RejectedDataLength = GetU16BE(head + kDataLengthOffset);
    DropBytes(s, skipped);
    skipped = 0;
    if (r > 0) {
      Link.LinkStatistics.PacketCount += 1;
      result = 2;
      Dispatch(s, r, recordingType);
    } else if (r <= -2) {
      DropBytes(s, 1);
    }
    break;
  }
  DropBytes(s, skipped);
  return result;
}

[[gnu::hot]] int ReceiveLoggerPackets(int recordingType) {
  ReceiveState& s = Receive;
  // A timer event delivered while a consumer below waits in a modal box.
  if (s.StepRunning) return 0;
  RunningMark mark(s);

  if (recordingType == kRecordingReplay || recordingType == kRecordingReplayLoop) {
    // The replay's packet in place of the port: an empty tick counts as alive.
    s.ReceiveFill = 0;
    s.ExpectedDataLength = kDataPacketOverhead;
    int delivered = 0;
    if (gReplaySource) delivered = gReplaySource(s.FreeSpace(), kReceiveBufferSize);
    const size_t count = static_cast<size_t>(std::clamp(delivered, 0, kReceiveBufferSize));
    const int result = ScanReceivedBytes(s, count, recordingType);
    return result == 0 ? 2 : result;
  }
  const int32_t fillBefore = s.ReceiveFill;
  const size_t count = ReadPort(kLoggerSlot, s.FreeSpace(), s.FreeRoom());
  const int result = ScanReceivedBytes(s, count, recordingType);
  s.Settled = count == 0 && s.ReceiveFill == fillBefore;
  return result;
}

void ResetLoggerReceiveBuffer() {
  uint8_t scratch[4095];
  ReadPort(kLoggerSlot, scratch, sizeof scratch);
  Receive.ReceiveFill = 0;
  Receive.ExpectedDataLength = kDataPacketOverhead;
}

void SetPacketConsumer(int type, PacketConsumer consumer) {
  if (type >= 1 && type <= kDataPacket) gConsumers[type] = std::move(consumer);
}

void SetReceivedBytesTap(ReceivedBytesTap tap) {
  gReceivedBytesTap = std::move(tap);
}

void SetReplaySource(ReplaySource source) {
  gReplaySource = std::move(source);
}

void ResetReceiveStep() {
  Receive = {};
  for (auto& c : gConsumers) c = nullptr;
  gReplaySource = nullptr;
  gReceivedBytesTap = nullptr;
}

}  // namespace kvlink
