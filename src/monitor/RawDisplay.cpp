// The raw text display: the feeds shown line by line in Memo1, the source controls,
// the terminal line and the polled-mode buttons.
#include "monitor/RawDisplay.h"

#include <algorithm>
#include <cstring>

#include "forms/Forms.h"
#include "link/Commands.h"
#include "link/PortSlots.h"
#include "platform/Format.h"
#include "platform/Latin1.h"

namespace monitor {

RawDisplayState RawDisplay;

// Restores every default value: the display is off, the source is parsed data, the unit is 2, all
// feeds are empty, the line buffer is empty, and RawLastWasLineEnd is 1.
void ResetRawDisplay() {
  RawDisplay = {};
}

// Does nothing and returns false unless the display is on and `source` is the chosen source.
// Otherwise it keeps at most 4097 bytes: 5000 offered bytes leave the first 4097 and a count of
// 4097. Zero offered bytes still return true and empty the feed.
bool FillDisplayFeed(DisplayFeed& feed, int32_t source, const uint8_t* bytes, size_t count) {
  if (RawDisplay.RawDisplayOn == 0 || RawDisplay.RawDisplaySource != source) return false;
  const size_t n = std::min(count, static_cast<size_t>(DisplayFeed::kCapacity));
  if (n > 0) std::memcpy(feed.bytes.data(), bytes, n);
  feed.count = static_cast<int32_t>(n);
  return true;
}

void OfferLoggerBytes(const uint8_t* bytes, size_t count) {
  // The result is ignored, so bytes offered while the logger source is not shown are dropped.
  FillDisplayFeed(RawDisplay.LoggerFeed, kSourceLogger, bytes, count);
}

}  // namespace monitor

namespace forms {

using monitor::RawDisplay;

namespace {

constexpr uint8_t kCR = 13, kLF = 10;
constexpr char kWake[] = "      WAKE";
constexpr char kSleep[] = "SLEEP";
constexpr char kTerminalLine[] = "a terminal line";

// Sends the string's bytes without a terminating zero; `what` names the write for the port layer.
void WriteLoggerPort(const std::string& bytes, const char* what) {
  kvlink::WritePortBytes(kvlink::kLoggerSlot, bytes.size(),
                         reinterpret_cast<const uint8_t*>(bytes.data()), what);
}

}  // namespace

// Splits bytes into memo lines using the line state shared by all sources. A run of CR and LF ends
// at most one line, so CRLF gives one line. Because RawLastWasLineEnd starts at 1, line ends
// before any text add no empty line. `count` is set to 0 so the caller's feed reads as consumed.
void TForm1::AppendRawText(const uint8_t* bytes, int32_t& count) {
  auto endLine = [this] {
    RawDisplay.RawLineLength = 0;
    // The memo keeps at most 101 lines: the oldest line is dropped before the new one is added.
    if (Memo1->LineCount() >= monitor::kRawMemoLines) Memo1->DeleteLine(0);
    Memo1->AddLine(platform::Latin1ToUtf8(RawDisplay.RawLineBuffer));
    RawDisplay.RawLineBuffer.clear();
  };
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t b = bytes[i];
    if (b == kCR || b == kLF) {
      if (RawDisplay.RawLastWasLineEnd == 0) endLine();
      RawDisplay.RawLastWasLineEnd = 1;
      continue;
    }
    RawDisplay.RawLastWasLineEnd = 0;
    // Zero bytes are not stored but still count toward the line length, so a line can show fewer
    // than 101 characters when it is cut.
    if (b != 0) RawDisplay.RawLineBuffer += static_cast<char>(b);
    RawDisplay.RawLineLength += 1;
    // After a forced break RawLastWasLineEnd stays 0. A CR arriving just after a 101-byte line
    // therefore adds an empty line.
    if (RawDisplay.RawLineLength >= monitor::kRawLineMax) endLine();
  }
  count = 0;
}

// Appends the parsed feed, then the logger feed, then the PC logger feed, in that order, and
// leaves all three empty for their producers.
[[gnu::hot]] void TForm1::ShowRawFeeds() {
  for (monitor::DisplayFeed* feed :
       {&RawDisplay.ParsedFeed, &RawDisplay.LoggerFeed, &RawDisplay.PcLoggerFeed}) {
    // Counts outside 0..4097 are clamped, so a negative count is treated as empty.
    feed->count = std::clamp(feed->count, 0, monitor::DisplayFeed::kCapacity);
    if (feed->count != 0) AppendRawText(feed->bytes.data(), feed->count);
  }
  RawDisplay.ParsedFeed.count = RawDisplay.LoggerFeed.count = RawDisplay.PcLoggerFeed.count = 0;
}

void TForm1::RawPortCBChange(Control*) {
  RawMuxIDLB->SetCaption(platform::Format("Logger ID:  %3d", RawMuxIDUD->Position()));
  RawDisplay.RawDisplayUnit = RawMuxIDUD->Position();
  RawDisplay.RawDisplaySource = RawSourceCB->ItemIndex();
  RawDisplay.RawDisplayChannel = RawPortCB->ItemIndex();
  // Item -1 (no choice) also passes this test, so the unit and port controls stay visible then.
  const bool parsed = RawDisplay.RawDisplaySource <= monitor::kSourceParsed;
  RawMuxIDLB->SetVisible(parsed);
  RawMuxIDUD->SetVisible(parsed);
  RawPortCB->SetVisible(parsed);
}

// The up-down control reuses the combo handler, so the unit label and state are refreshed
// together.
void TForm1::RawMuxIDUDClick(Control* sender) {
  RawPortCBChange(sender);
}

void TForm1::BTDisplayRawClick(Control*) {
  if (RawDisplay.RawDisplayOn != 0) {
    RawDisplay.RawDisplayOn = 0;
    BTDisplayRaw->SetCaption("Display Data");
  } else {
    RawDisplay.RawDisplayOn = 1;
    BTDisplayRaw->SetCaption("Stop Display");
  }
}

// The text is converted to Latin-1, cut at 199 characters, and the edit box is cleared. The first
// echoed line end closes any partial display line, so the sent text gets its own line. Return
// sends CR LF after the text; the button sends the text alone. Both paths echo a closing line end.
void TForm1::SendTerminalLine(bool withLineEnd) {
  const std::string line = platform::Utf8ToLatin1(EditSendText->Text(), monitor::kTerminalLineMax);
  EditSendText->SetText("");
  const uint8_t lineEnd[2] = {kCR, kLF};
  auto echo = [this](const uint8_t* bytes, size_t n) {
    int32_t count = static_cast<int32_t>(n);
    AppendRawText(bytes, count);
  };
  echo(lineEnd, 2);
  WriteLoggerPort(line, kTerminalLine);
  echo(reinterpret_cast<const uint8_t*>(line.data()), line.size());
  if (withLineEnd) kvlink::WritePortBytes(kvlink::kLoggerSlot, 2, lineEnd, kTerminalLine);
  echo(lineEnd, 2);
}

void TForm1::EditSendTextKeyDown(Control*, int& key) {
  // Keys other than Return are passed through unchanged.
  if (key == toolkit::Key::Return) SendTerminalLine(true);
}

void TForm1::BTSendTextClick(Control*) {
  SendTerminalLine(false);
}

// One handler serves four buttons: 1 and 3 send the wake text, leading spaces included, and 2 and
// 4 send the sleep text. Any other sender sends nothing.
void TForm1::Button1Click(Control* sender) {
  if (sender == Button1 || sender == Button3) WriteLoggerPort(kWake, "the wake text");
  if (sender == Button2 || sender == Button4) WriteLoggerPort(kSleep, "the sleep text");
}

}  // namespace forms
