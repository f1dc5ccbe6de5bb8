// Any bytes through the raw display's line builder, in pieces of any size and from
// any source, with terminal lines of any length and the selection controls moved:
// the memo keeps its bounds, never a crash or an overrun.
#include <cstdlib>
#include <string>

#include "forms/Forms.h"
#include "monitor/RawDisplay.h"
#include "platform/Clock.h"
#include "support/FuzzStart.h"

namespace {
platform::ManualClock gClock(1175781789000);
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  forms::TForm1& f = fuzzing::StartWindowsOnce({.clock = &gClock});
  size_t at = 0;
  // Each step: a control byte, then a piece whose length the next byte gives.
  while (at + 2 <= size) {
    const uint8_t op = data[at];
    const size_t piece = std::min<size_t>(data[at + 1] * 17u, size - at - 2);
    const uint8_t* bytes = data + at + 2;
    at += 2 + piece;
    switch (op % 5) {
      case 0: {
        int32_t count = static_cast<int32_t>(piece);
        f.AppendRawText(bytes, count);
        if (count != 0) abort();
        break;
      }
      case 1: {
        // A producer's feed, shown by the timer's step.
        monitor::RawDisplay.RawDisplayOn = 1;
        monitor::RawDisplay.RawDisplaySource = monitor::kSourceLogger;
        monitor::OfferLoggerBytes(bytes, piece);
        if (monitor::RawDisplay.LoggerFeed.count > monitor::DisplayFeed::kCapacity) abort();
        f.ShowRawFeeds();
        break;
      }
      case 2:
        f.EditSendText->SetText(std::string(reinterpret_cast<const char*>(bytes), piece));
        if (op & 0x80) {
          int key = toolkit::Key::Return;
          f.EditSendTextKeyDown(f.EditSendText, key);
        } else {
          f.BTSendTextClick(f.BTSendText);
        }
        break;
      case 3:
        f.RawSourceCB->SetItemIndex(static_cast<int>(op >> 3) % 5 - 1);
        f.RawPortCB->SetItemIndex(static_cast<int>(op >> 3) % 11 - 1);
        f.RawMuxIDUD->SetPosition(static_cast<int8_t>(piece));
        f.RawPortCBChange(nullptr);
        break;
      default:
        f.Button1Click(f.Button3);
        break;
    }
    // The line rules bound the memo: its newest lines, none longer than a line's room.
    constexpr size_t kMostCharacters = monitor::kRawMemoLines * (monitor::kRawLineMax + 2);
    if (f.Memo1->LineCount() > monitor::kRawMemoLines || f.Memo1->TextLength() > kMostCharacters)
      abort();
    if (monitor::RawDisplay.RawLineLength >= monitor::kRawLineMax) abort();
    if (monitor::RawDisplay.RawLineBuffer.size() > static_cast<size_t>(monitor::kRawLineMax))
      abort();
  }
  return 0;
}
