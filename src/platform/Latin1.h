// The program's one rule for text. The windows hold text as UTF-8: what a person types
// and what the view shows. Every text the program exchanges with the logger and the
// instruments, or stores in an archive, is Latin-1, one byte a character, as the logger
// and the files have it. Text crosses between the two only through these functions:
// the link's, the terminal's and the annotations' alike.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Latin-1 bytes as the UTF-8 text a window shows; every byte is a character.
std::string Latin1ToUtf8(std::string_view bytes);

// A person's text (UTF-8) as Latin-1 bytes, at most `maxChars` characters. A character
// Latin-1 lacks becomes '?', and a broken sequence one '?' per byte: nothing is dropped
// unseen, and what the window then shows of the result is what was stored or sent.
std::string Utf8ToLatin1(std::string_view text, size_t maxChars);

}  // namespace platform
