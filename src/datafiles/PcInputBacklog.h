// What the PC-built records cannot carry of an input port's bytes: the queue that waits
// in the port for later records, and what the port dropped once its buffer was full.
// Each record takes at most 4096 bytes of all inputs, so a fast instrument or a low
// record rate leaves input behind; the operator sees it on the port's row, and is
// warned once when bytes are lost.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace datafiles {

struct PcInputBacklogState {
  // The opening of the slot's port that the overflow warning was last given for.
  std::array<uint64_t, 9> OverflowWarned{};
};
extern PcInputBacklogState PcInputBacklog;

// A queue longer than one record's data area cannot go into the next record.
bool PcInputFallingBehind(int slot);

// The row's text for input slot `slot`, `takenLastSecond` the bytes the records took
// from it in the last second: while it falls behind, how far its queue lags
// ("Lag 12.5 s", or "Waiting 96 K" while the records take nothing from it), and once
// bytes were lost, how many ("Lost 2166784 bytes"); empty while neither.
std::string PcInputBacklogText(int slot, int32_t takenLastSecond);

// True once per opening of the slot's port: at the first call that finds bytes lost.
bool PcInputOverflowDue(int slot);
// The warning's caption and text for `slot`.
extern const char kPcInputOverflowCaption[];
std::string PcInputOverflowText(int slot);

void ResetPcInputBacklog();

}  // namespace datafiles
