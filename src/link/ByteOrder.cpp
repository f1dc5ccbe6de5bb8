/*
 * Reverses byte order in place over runs of 16-bit or 32-bit values, walking the raw bytes two or
 * four at a time.
 */
#include "link/ByteOrder.h"

#include <utility>

namespace kvlink {

// A count of 0 leaves the bytes untouched; otherwise the buffer must hold 2 × count bytes.
void SwapArray16(size_t count, uint8_t* values) {
  for (size_t i = 0; i < count; ++i) std::swap(values[2 * i], values[2 * i + 1]);
}

// Swaps the outer and then the inner pair of each 4-byte group, so bytes 0 1 2 3 become 3 2 1 0.
void SwapArray32(size_t count, uint8_t* values) {
  for (size_t i = 0; i < count; ++i) {
    uint8_t* v = values + 4 * i;
    std::swap(v[0], v[3]);
    std::swap(v[1], v[2]);
  }
}

}  // namespace kvlink
