// The raw text display's running state: what it shows, and the three feeds its
// producers fill for the next Timer10ms tick to show.
#pragma once

#include <array>
#include <cstdint>

namespace monitor {

// One producer's bytes for the display: written from the start, replacing what the
// feed held, only while the display runs and its source names the producer.
struct DisplayFeed {
  static constexpr int32_t kCapacity = 4097;
  std::array<uint8_t, kCapacity> bytes{};
  int32_t count = 0;
};

// RawDisplaySourceCode: the item of RawSourceCB; -1 while none is chosen.
enum RawDisplaySourceCode : int32_t {
  kSourceNone = -1,
  kSourceParsed = 0,    // a channel of the data records (HandleDataPacket)
  kSourceLogger = 1,    // the logger port's bytes as read (the receive step)
  kSourcePcLogger = 2,  // the PC-built records
};

struct RawDisplayState {
  int32_t RawDisplayOn = 0;
  int32_t RawDisplaySource = kSourceParsed;
  int32_t RawDisplayChannel = 0;  // RawPortCB's item, -1 when none
  int32_t RawDisplayUnit = 2;     // RawMuxIDUD's position
  DisplayFeed ParsedFeed;
  DisplayFeed LoggerFeed;
  DisplayFeed PcLoggerFeed;
};
extern RawDisplayState RawDisplay;

void ResetRawDisplay();

}  // namespace monitor
