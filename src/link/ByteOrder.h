// Reading and writing wire and file records byte by byte at named offsets: never by
// casting a packed struct. Little-endian for what the logger builds itself,
// big-endian for archive headers, the run summary and the test-port command.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kvlink {

inline uint16_t GetU16LE(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline int16_t GetI16LE(const uint8_t* p) {
  return static_cast<int16_t>(GetU16LE(p));
}
inline uint32_t GetU32LE(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline int32_t GetI32LE(const uint8_t* p) {
  return static_cast<int32_t>(GetU32LE(p));
}

inline uint16_t GetU16BE(const uint8_t* p) {
  return static_cast<uint16_t>((p[0] << 8) | p[1]);
}
inline int16_t GetI16BE(const uint8_t* p) {
  return static_cast<int16_t>(GetU16BE(p));
}
inline uint32_t GetU32BE(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}
inline int32_t GetI32BE(const uint8_t* p) {
  return static_cast<int32_t>(GetU32BE(p));
}

inline void PutU16LE(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void PutU32LE(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void PutI16LE(uint8_t* p, int16_t v) {
  PutU16LE(p, static_cast<uint16_t>(v));
}
inline void PutI32LE(uint8_t* p, int32_t v) {
  PutU32LE(p, static_cast<uint32_t>(v));
}
inline void PutU16BE(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}
inline void PutU32BE(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * (3 - i)));
}

// Consecutive little-endian values at `p`, into or from an array (a record's per-port and
// per-channel fields).
template <size_t N>
void GetI16LEArray(const uint8_t* p, std::array<int16_t, N>& out) {
  for (size_t k = 0; k < N; ++k) out[k] = GetI16LE(p + 2 * k);
}
template <size_t N>
void GetI32LEArray(const uint8_t* p, std::array<int32_t, N>& out) {
  for (size_t k = 0; k < N; ++k) out[k] = GetI32LE(p + 4 * k);
}
template <size_t N>
void PutI16LEArray(uint8_t* p, const std::array<int16_t, N>& in) {
  for (size_t k = 0; k < N; ++k) PutI16LE(p + 2 * k, in[k]);
}
template <size_t N>
void PutI32LEArray(uint8_t* p, const std::array<int32_t, N>& in) {
  for (size_t k = 0; k < N; ++k) PutI32LE(p + 4 * k, in[k]);
}

// Byte-order reversal; the same call converts in both directions.
inline uint16_t SwapBytes16(uint16_t v) {
  return static_cast<uint16_t>((v << 8) | (v >> 8));
}
inline uint32_t SwapBytes32(uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0x0000FF00u) | ((v << 8) & 0x00FF0000u) | (v << 24);
}
// In place, on `count` consecutive values held as raw bytes (no alignment needed).
void SwapArray16(size_t count, uint8_t* values);
void SwapArray32(size_t count, uint8_t* values);

}  // namespace kvlink
