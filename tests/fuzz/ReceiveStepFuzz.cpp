// Link bytes, in pieces, through packet recognition and the receive step, with the
// application's packet consumers connected: nothing may crash, overrun or leave the
// buffer inconsistent.
//
// Input: a mode byte, then the stream.
//   bit 0   build: the stream is a list of records, each a kind byte and its bytes.
//           A kind with bit 7 set is (kind & 0x7F) bytes of noise; any other kind is a
//           packet of type kind % 8 + 1 whose marker and checksum are repaired (a data
//           packet takes its length from its offset 6, limited to 4096), so that whole
//           packets of every type are reached, not only by chance.
//   bits 2-4  the size of the pieces the stream arrives in.
//   bits 1 and 5 both set: through the port. The pieces (509 bytes or more) are
//           written to a pty opened as COM1 and the step reads them through the port's
//           drained buffer. Otherwise they are placed in the receive buffer and scanned
//           directly; a piece through the pty costs tens of microseconds, so a quarter
//           of the inputs take that way.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "forms/Forms.h"
#include "link/ByteOrder.h"
#include "link/LinkStatistics.h"
#include "link/PortSlots.h"
#include "link/ReceiveStep.h"
#include "platform/Clock.h"
#include "support/FuzzStart.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t kBuild = 0x01;
constexpr uint8_t kThroughThePort = 0x22;
constexpr size_t kPieceSizes[] = {1, 5, 12, 64, 131, 509, 1500, 4132};

platform::ManualClock gClock(1175781789000);
int gMaster = -1;

// The application once, with its consumers connected, and COM1 on a pty held open.
// COM1 is a pty held open.
void MakeCom1() {
  gMaster = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (gMaster < 0 || grantpt(gMaster) != 0 || unlockpt(gMaster) != 0) abort();
  char slave[128];
  if (ptsname_r(gMaster, slave, sizeof slave) != 0) abort();
  setenv("KVHOST_COM1", slave, 1);
}

void OpenLoggerPort(forms::TForm1& f) {
  // A clock command written to a pty that nobody reads would only cost time.
  f.MenuAutoTimeUpdate->SetChecked(false);
  kvlink::OpenPortWithSetup(kvlink::kLoggerSlot, 1, 6);
  if (!kvlink::IsPortOpen(kvlink::kLoggerSlot)) abort();
}

void StartOnce() {
  fuzzing::StartWindowsOnce(
      {.timeZone = "UTC", .clock = &gClock, .before = MakeCom1, .then = OpenLoggerPort});
}

Bytes BuildStream(const uint8_t* data, size_t size) {
  Bytes out;
  size_t at = 0;
  while (at < size) {
    const uint8_t kind = data[at++];
    if (kind & 0x80) {
      const size_t n = std::min<size_t>(kind & 0x7F, size - at);
      out.insert(out.end(), data + at, data + at + n);
      at += n;
      continue;
    }
    const int type = kind % 8 + 1;
    Bytes packet(kvlink::kReceiveBufferSize, 0);
    const size_t take = std::min(packet.size(), size - at);
    std::memcpy(packet.data(), data + at, take);
    size_t length = static_cast<size_t>(kvlink::FixedPacketLength(type));
    if (type == kvlink::kDataPacket) {
      const uint16_t n = kvlink::GetU16BE(packet.data() + kvlink::kDataLengthOffset) %
                         (kvlink::kMaxDataLength + 1);
      kvlink::PutU16BE(packet.data() + kvlink::kDataLengthOffset, n);
      length = n + kvlink::kDataPacketOverhead;
    }
    packet.resize(length);
    packet[0] = packet[1] = static_cast<uint8_t>(type);
    kvlink::SealPacket(packet.data(), packet.size());
    out.insert(out.end(), packet.begin(), packet.end());
    at += std::min(length, take);
  }
  return out;
}

void CheckAndShow() {
  const auto& rx = kvlink::Receive;
  if (rx.ReceiveFill < 0 || rx.ReceiveFill > kvlink::kReceiveBufferSize) abort();
  if (rx.ExpectedDataLength < 36 || rx.ExpectedDataLength > 4132) abort();
  // The display step of the next second, as the main window runs it.
  if (rx.StatusReceived) forms::Form1->ShowLoggerStatus();
}

void ScanDirectly(const Bytes& stream, size_t pieceSize) {
  auto& rx = kvlink::Receive;
  for (size_t at = 0; at < stream.size();) {
    const size_t n = std::min({pieceSize, stream.size() - at, rx.FreeRoom()});
    if (n == 0) break;
    std::memcpy(rx.FreeSpace(), stream.data() + at, n);
    at += n;
    for (int tick = 0; tick < 3; ++tick) {
      kvlink::ScanReceivedBytes(rx, tick == 0 ? n : 0, 0);
      CheckAndShow();
    }
  }
}

// Waits, briefly, until every byte written has reached the port's buffer or been read.
void WaitArrived(uint64_t written) {
  auto& port = kvlink::PortSlots[kvlink::kLoggerSlot].port;
  for (int i = 0; i < 50; ++i) {
    port.Drain();
    if (kvlink::Link.LinkStatistics.TotalInputBytes + port.Buffered() >= written) return;
    pollfd p{port.Fd(), POLLIN, 0};
    poll(&p, 1, 1);
  }
}

void ThroughThePort(const Bytes& stream, size_t pieceSize) {
  auto& port = kvlink::PortSlots[kvlink::kLoggerSlot].port;
  port.Discard();
  uint64_t written = 0;
  for (size_t at = 0; at < stream.size();) {
    const size_t n = std::min(pieceSize, stream.size() - at);
    if (write(gMaster, stream.data() + at, n) != static_cast<ssize_t>(n)) abort();
    at += n;
    written += n;
    WaitArrived(written);
    for (int tick = 0; tick < 3; ++tick) {
      kvlink::ReceiveLoggerPackets(0);
      CheckAndShow();
    }
  }
  // What is left in the port is read by further ticks, a buffer's worth at a time.
  for (int tick = 0; tick < 8 && port.Buffered() > 0; ++tick) {
    kvlink::ReceiveLoggerPackets(0);
    CheckAndShow();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartOnce();
  if (size == 0) return 0;
  // The module state afresh; the consumers stay connected.
  kvlink::Receive = {};
  kvlink::Link = {};

  const uint8_t mode = data[0];
  const Bytes stream =
      mode & kBuild ? BuildStream(data + 1, size - 1) : Bytes(data + 1, data + size);
  const size_t pieceSize = kPieceSizes[(mode >> 2) & 7];
  if ((mode & kThroughThePort) == kThroughThePort) {
    ThroughThePort(stream, std::max<size_t>(pieceSize, 509));
  } else {
    ScanDirectly(stream, pieceSize);
  }

  // The same bytes as a replayed packet.
  kvlink::SetReplaySource([&](uint8_t* buffer, int roomLeft) {
    const int n = static_cast<int>(std::min<size_t>(stream.size(), static_cast<size_t>(roomLeft)));
    if (n > 0) std::memcpy(buffer, stream.data(), static_cast<size_t>(n));
    return n;
  });
  kvlink::ReceiveLoggerPackets(kvlink::kRecordingReplay);
  kvlink::SetReplaySource(nullptr);
  CheckAndShow();
  return 0;
}
