// The raw text display: the feeds shown line by line in Memo1, the source controls,
// the terminal line and the polled-mode buttons.
#include "monitor/RawDisplay.h"

#include <algorithm>
#include <cstring>

#include "forms/Forms.h"
#include "link/PortSlots.h"
#include "platform/Format.h"

namespace monitor {

RawDisplayState RawDisplay;

void ResetRawDisplay() {
  RawDisplay = {};
}

bool FillDisplayFeed(DisplayFeed& feed, int32_t source, const uint8_t* bytes, size_t count) {
  if (RawDisplay.RawDisplayOn == 0 || RawDisplay.RawDisplaySource != source) return false;
  const size_t n = std::min(count, static_cast<size_t>(DisplayFeed::kCapacity));
  if (n > 0) std::memcpy(feed.bytes.data(), bytes, n);
  feed.count = static_cast<int32_t>(n);
  return true;
}

void OfferLoggerBytes(const uint8_t* bytes, size_t count) {
  FillDisplayFeed(RawDisplay.LoggerFeed, kSourceLogger, bytes, count);
}

std::string Latin1ToUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      text += c;
    } else {
      text += static_cast<char>(0xC0 | (b >> 6));
      text += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return text;
}

std::string Utf8ToLatin1(std::string_view text, size_t maxChars) {
  std::string bytes;
  size_t i = 0;
  while (i < text.size() && bytes.size() < maxChars) {
    const auto b = static_cast<unsigned char>(text[i]);
    size_t length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    bool whole = length > 0 && i + length <= text.size();
    for (size_t k = 1; whole && k < length; ++k)
      whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    if (!whole) {
      bytes += '?';
      ++i;
      continue;
    }
    uint32_t cp = length == 1 ? b : b & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) cp = (cp << 6) | (text[i + k] & 0x3F);
    bytes += cp <= 0xFF ? static_cast<char>(cp) : '?';
    i += length;
  }
  return bytes;
}

}  // namespace monitor

namespace forms {

using monitor::RawDisplay;

namespace {

constexpr uint8_t kCR = 13, kLF = 10;
constexpr char kWake[] = "      WAKE";
constexpr char kSleep[] = "SLEEP";

void WriteLoggerPort(const std::string& bytes) {
  kvlink::WritePort(kvlink::kLoggerSlot, reinterpret_cast<const uint8_t*>(bytes.data()),
                    bytes.size());
}

}  // namespace

void TForm1::AppendRawText(const uint8_t* bytes, int32_t& count) {
  auto endLine = [this] {
    RawDisplay.RawLineLength = 0;
    if (Memo1->LineCount() >= monitor::kRawMemoLines) Memo1->DeleteLine(0);
    Memo1->AddLine(monitor::Latin1ToUtf8(RawDisplay.RawLineBuffer));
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
    if (b != 0) RawDisplay.RawLineBuffer += static_cast<char>(b);
    RawDisplay.RawLineLength += 1;
    if (RawDisplay.RawLineLength >= monitor::kRawLineMax) endLine();
  }
  count = 0;
}

void TForm1::ShowRawFeeds() {
  for (monitor::DisplayFeed* feed :
       {&RawDisplay.ParsedFeed, &RawDisplay.LoggerFeed, &RawDisplay.PcLoggerFeed}) {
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
  const bool parsed = RawDisplay.RawDisplaySource <= monitor::kSourceParsed;
  RawMuxIDLB->SetVisible(parsed);
  RawMuxIDUD->SetVisible(parsed);
  RawPortCB->SetVisible(parsed);
}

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

void TForm1::SendTerminalLine(bool withLineEnd) {
  const std::string line = monitor::Utf8ToLatin1(EditSendText->Text(), monitor::kTerminalLineMax);
  EditSendText->SetText("");
  const uint8_t lineEnd[2] = {kCR, kLF};
  auto echo = [this](const uint8_t* bytes, size_t n) {
    int32_t count = static_cast<int32_t>(n);
    AppendRawText(bytes, count);
  };
  echo(lineEnd, 2);
  WriteLoggerPort(line);
  echo(reinterpret_cast<const uint8_t*>(line.data()), line.size());
  if (withLineEnd) kvlink::WritePort(kvlink::kLoggerSlot, lineEnd, 2);
  echo(lineEnd, 2);
}

void TForm1::EditSendTextKeyDown(Control*, int& key) {
  if (key == toolkit::Key::Return) SendTerminalLine(true);
}

void TForm1::BTSendTextClick(Control*) {
  SendTerminalLine(false);
}

void TForm1::Button1Click(Control* sender) {
  if (sender == Button1 || sender == Button3) WriteLoggerPort(kWake);
  if (sender == Button2 || sender == Button4) WriteLoggerPort(kSleep);
}

}  // namespace forms
