/*
 * Builds std::string results from printf-style formats, with helpers for counted nouns and
 * shortened large counts.
 */
#include "platform/Format.h"

#include <cstdarg>
#include <cstdio>

namespace platform {

// Formats once into a 256-byte stack buffer. A longer result is formatted again from the copied
// va_list into a string sized n + 1, then trimmed. For example, a 300-character result gives n =
// 300, a 301-byte buffer and a final length of 300. A format error gives an empty string.
std::string Format(const char* format, ...) {
  char small[256];
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  std::string out;
  if (n < 0) {
    va_end(again);
    return out;
  }
  if (static_cast<size_t>(n) < sizeof small) {
    out.assign(small, static_cast<size_t>(n));
  } else {
    out.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(out.data(), out.size(), format, again);
    out.resize(static_cast<size_t>(n));
  }
  va_end(again);
  return out;
}

std::string CountOf(uint64_t count, const char* one, const char* many) {
  return Format("%llu %s", static_cast<unsigned long long>(count), count == 1 ? one : many);
}

// Counts below 100000 are shown as they are. Larger counts are divided by 1024 until below 10000,
// going no further than G. For example, 150000 gives "146K".
std::string ShortCount(uint64_t count) {
  auto shown = static_cast<unsigned long long>(count);
  const char* unit = "";
  if (shown >= 100000) {
    for (const char* larger : {"K", "M", "G"}) {
      shown /= 1024;
      unit = larger;
      if (shown < 10000) break;
    }
  }
  return Format("%llu%s", shown, unit);
}

}  // namespace platform
