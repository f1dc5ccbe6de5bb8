// printf-style texts as std::string: the system's texts keep their exact formats.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A count and its noun, singular for exactly one: CountOf(1, "byte", "bytes") is
// "1 byte", CountOf(0, ...) "0 bytes". The noun may carry its verb ("byte has").
std::string CountOf(uint64_t count, const char* one, const char* many);

// A count in at most five characters where the room is narrow: exact up to 99999, then
// four figures and a unit of 1024 rounded down ("97K" from 100000, "9M" from 10000K,
// and G), as far as the units go.
std::string ShortCount(uint64_t count);

}  // namespace platform
