// Arbitrary link bytes, in arbitrary pieces, through packet recognition and the
// receive step: nothing may crash, overrun or leave the buffer inconsistent.
#include <cstdlib>
#include <cstring>

#include "link/LinkStatistics.h"
#include "link/ReceiveStep.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kvlink::ResetReceiveStep();
  kvlink::ResetLinkStatistics();
  size_t at = 0;
  while (at < size) {
    // The first byte of each piece says how long it is, as a pty delivers in bursts.
    size_t piece = 1 + data[at] * 17u;
    ++at;
    size_t room = static_cast<size_t>(kvlink::kReceiveBufferSize - kvlink::Receive.ReceiveFill);
    size_t n = std::min({piece, size - at, room});
    std::memcpy(kvlink::Receive.ReceiveBuffer.data() + kvlink::Receive.ReceiveFill, data + at, n);
    kvlink::Receive.ReceiveFill += static_cast<int32_t>(n);
    at += n;
    for (int tick = 0; tick < 3; ++tick) {
      kvlink::ReceiveLoggerPackets(0);  // the port is closed: only the buffer is scanned
      if (kvlink::Receive.ReceiveFill < 0 ||
          kvlink::Receive.ReceiveFill > kvlink::kReceiveBufferSize)
        abort();
      if (kvlink::Receive.ExpectedDataLength < 36 || kvlink::Receive.ExpectedDataLength > 4132)
        abort();
    }
  }
  // The same bytes as a replayed packet.
  kvlink::SetReplaySource([&](uint8_t* buffer, int roomLeft) {
    int n = static_cast<int>(std::min<size_t>(size, static_cast<size_t>(roomLeft)));
    std::memcpy(buffer, data, static_cast<size_t>(n));
    return n;
  });
  kvlink::ReceiveLoggerPackets(kvlink::kRecordingReplay);
  kvlink::SetReplaySource(nullptr);
  return 0;
}
