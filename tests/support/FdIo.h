// The write-all and read loops over a non-blocking descriptor that the tests' pty ends
// share: the master a test or the simulator holds, and the host's end of the
// simulator's own tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testsupport {

// Writes every byte, waiting for room while the descriptor is full; throws
// std::runtime_error (naming `what`) when a write fails.
void WriteAll(int fd, const void* data, size_t count, const char* what);
// Reads what has arrived, without waiting.
std::vector<uint8_t> ReadAvailable(int fd);
// Reads until `count` bytes came or `timeoutMs` of wall-clock time passed.
std::vector<uint8_t> ReadFor(int fd, size_t count, int timeoutMs);
// Writes to a non-blocking descriptor until it has taken nothing more for 50 ms, as a
// port's device stands once its far end has stopped reading; returns the bytes taken.
size_t FillUntilFull(int fd);

}  // namespace testsupport
