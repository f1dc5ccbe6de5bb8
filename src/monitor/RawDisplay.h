// The raw text display's running state: what it shows, and the three feeds its
// producers fill for the next Timer10ms tick to show.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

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
  // The line being built, shared by every source and the terminal's echo: its bytes
  // (zero bytes left out), the bytes taken since the last line end, and whether the
  // last byte taken was CR or LF.
  std::string RawLineBuffer;
  int32_t RawLineLength = 0;
  int32_t RawLastWasLineEnd = 1;
};
extern RawDisplayState RawDisplay;

void ResetRawDisplay();

// A line holds at most this many bytes; the memo keeps this many lines.
inline constexpr int32_t kRawLineMax = 101;
inline constexpr int kRawMemoLines = 101;
// The terminal line's characters at most.
inline constexpr size_t kTerminalLineMax = 199;

// A producer's bytes into its feed, replacing what it held (at most the feed's 4097
// bytes), only while the display runs with `source` chosen. True when taken.
bool FillDisplayFeed(DisplayFeed& feed, int32_t source, const uint8_t* bytes, size_t count);

// Bytes as read from the logger port, for the 'Raw Logger Data' source.
void OfferLoggerBytes(const uint8_t* bytes, size_t count);

}  // namespace monitor
