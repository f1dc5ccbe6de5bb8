// Inputs that carry two texts: the first, a zero byte, and the second (the rest of the
// input; empty when there is no zero byte).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

namespace fuzz {

inline std::pair<std::string, std::string> TwoTexts(const uint8_t* data, size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  const void* zero = std::memchr(bytes, 0, size);
  const size_t split = zero ? static_cast<size_t>(static_cast<const char*>(zero) - bytes) : size;
  return {std::string(bytes, split),
          split < size ? std::string(bytes + split + 1, size - split - 1) : std::string()};
}

}  // namespace fuzz
