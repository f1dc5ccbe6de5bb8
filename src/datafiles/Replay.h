// Replay of an archive file: its records rebuilt, one at a time and paced by the
// replay speed, into the data packets the logger would have sent, and handed to the
// receive step in place of the logger port.
#pragma once

#include <cstdint>

namespace datafiles {

struct ReplayState {
  // 64-bit: an archive of 2 GiB or more replays to its end.
  int64_t ReplayFileSize = 0;
  int64_t ReadPosition = 0;
  // Ticks left before the next record; never reset by a new replay.
  int32_t ReplayPacingCounter = 0;
  // When the replay running now started (ms, the program's clock).
  int64_t ReplayStartMs = 0;
  // Records handed on since the start, every pass of a continuous replay counted.
  int64_t RecordsReplayed = 0;
  // The replay met a record cut short, one that cannot be rebuilt or a damaged one (its
  // counts not its data length, or no "####" after its data), at this offset; the
  // operator is told once the replay has stopped. -1: none.
  int64_t DamagedRecordAt = -1;
};
extern ReplayState Replay;

// How long the replay running now has run: the figure of its recording status.
double ReplaySeconds();

// Ticks of Timer10ms per record at a speed; a speed outside 1..10 is brought into it.
int32_t ReplayTicksPerRecord(int32_t speed);

// The receive step's replay source: rebuilds the next record of the replayed file as
// a whole data packet at `buffer` (which holds `room` bytes) and returns its length,
// or 0 when this tick gives none. At the end of the file, or at a record that is cut
// short, cannot be rebuilt or is damaged, it asks for the replay to stop.
int ReadReplayPacket(uint8_t* buffer, int room);

// After a replay has stopped: when it stopped at a damaged record, one warning naming
// the file, where it stopped and how many records were replayed.
void WarnOfDamagedReplay();

void ResetReplay();

}  // namespace datafiles
