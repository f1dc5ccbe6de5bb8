/*
 * Converts between Latin-1, one byte a character, and UTF-8. Bytes below 0x80 pass through
 * unchanged. Decoding reads each sequence's length from its lead byte.
 */
#include "platform/Latin1.h"

namespace platform {

std::string Latin1ToUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      text += c;
    } else {
      // The top two bits go to the lead byte and the low six to the next, so 0xE9 becomes 0xC3
      // 0xA9.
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
    // 0 for a stray continuation byte or an invalid lead, which then becomes one '?' and a
    // one-byte step.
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

}  // namespace platform
