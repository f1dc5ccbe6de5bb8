// What a PC output port could not take of the channel passed out to it. Its write never
// waits, since a line fed more than it carries would hold the whole program at every
// record; the bytes its queue has no room for are dropped. The operator sees how many
// on the port's row, beside its "Out" count, and is warned once per opening of the port.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace datafiles {

struct PcOutputDropsState {
  // The opening of the slot's port that the warning was last given for.
  std::array<uint64_t, 9> DropWarned{};
};
extern PcOutputDropsState PcOutputDrops;

// The row's text for output slot `slot` once bytes were dropped; empty while none were.
std::string PcOutputDropText(int slot);
// The row's text for `dropped` bytes, at most 13 characters: "Dropped 3600", then
// "Dropped 97K" from 100000 bytes on, "Dropped 9M" from 10000K on, and G.
std::string PcOutputDropNote(uint64_t dropped);

// True once per opening of the slot's port: at the first call that finds bytes dropped.
bool PcOutputDropDue(int slot);
// The warning's caption and text for `slot`.
extern const char kPcOutputDropCaption[];
std::string PcOutputDropWarningText(int slot);

void ResetPcOutputDrops();

}  // namespace datafiles
