/*
 * Reports the bytes an output slot's port dropped. PcOutputDropText and PcOutputDropNote give the
 * row's short count, and PcOutputDropWarningText gives the exact count with the port's line
 * status. PcOutputDropDue lets that warning through once per opening, keeping its value in
 * DropWarned until ResetPcOutputDrops clears it.
 */
#include "datafiles/PcOutputDrops.h"

#include "link/PortSlots.h"
#include "link/SerialFormats.h"
#include "platform/Format.h"

namespace datafiles {

PcOutputDropsState PcOutputDrops;

const char kPcOutputDropCaption[] = "PC-Logger Output Overflow";

std::string PcOutputDropText(int slot) {
  const uint64_t dropped = kvlink::PortDroppedBytes(slot);
  // Nothing dropped gives an empty text, not "Dropped 0".
  return dropped == 0 ? std::string() : PcOutputDropNote(dropped);
}

std::string PcOutputDropNote(uint64_t dropped) {
  // The note has the room of the row's name under it, 13 characters. The warning gives
  // the exact count.
  return "Dropped " + platform::ShortCount(dropped);
}

bool PcOutputDropDue(int slot) {
  // The 1..8 check keeps the index inside the 9-entry DropWarned array.
  if (slot < 1 || slot > 8 || kvlink::PortDroppedBytes(slot) == 0) return false;
  return kvlink::FirstTimeThisOpening(slot, PcOutputDrops.DropWarned[static_cast<size_t>(slot)]);
}

std::string PcOutputDropWarningText(int slot) {
  const kvlink::PortSlot& s = kvlink::PortSlots[static_cast<size_t>(slot)];
  return platform::Format(
      "%c%cPC-Logger Port %d (%s) is passed more than its line can carry: %s been "
      "dropped; choose a faster line for it, or a channel with less data.",
      '\r', '\n', slot, kvlink::FormatPortStatus(s.comNumber, s.formatCode).c_str(),
      platform::CountOf(kvlink::PortDroppedBytes(slot), "byte has", "bytes have").c_str());
}

void ResetPcOutputDrops() {
  PcOutputDrops = {};
}

}  // namespace datafiles
