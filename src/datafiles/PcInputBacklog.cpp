/*
 * Turns an input slot's queued and lost byte counts into its row text, and a warning given once
 * per opening of the port. The queue length and the lost count are read from the port at each
 * call. PcInputOverflowDue keeps the value it hands to FirstTimeThisOpening in OverflowWarned for
 * slots 1..8, and ResetPcInputBacklog clears those values.
 */
#include "datafiles/PcInputBacklog.h"

#include "datafiles/PcRecords.h"
#include "link/PortSlots.h"
#include "platform/Format.h"

namespace datafiles {

PcInputBacklogState PcInputBacklog;

const char kPcInputOverflowCaption[] = "PC-Logger Input Overflow";

bool PcInputFallingBehind(int slot) {
  // Only a queue strictly longer than 4096 bytes counts: a queue of exactly 4096 still fits the
  // next record's data area.
  return kvlink::PortQueuedBytes(slot) > static_cast<size_t>(kPcRecordDataSize);
}

std::string PcInputBacklogText(int slot, int32_t takenLastSecond) {
  std::string text;
  if (PcInputFallingBehind(slot)) {
    // Example: 50000 queued bytes with 4000 taken in the last second gives "Lag 12.5 s". With
    // nothing taken, 98304 bytes gives "Waiting 96 K", and the division by zero is avoided.
    const size_t queued = kvlink::PortQueuedBytes(slot);
    // The bytes coming in now go into a record once the queue ahead of them is taken.
    text = takenLastSecond > 0
               ? platform::Format("Lag %.1f s", static_cast<double>(queued) / takenLastSecond)
               : platform::Format("Waiting %zu K", queued / 1024);
  }
  const uint64_t lost = kvlink::PortOverrunBytes(slot);
  if (lost > 0) {
    // Two spaces separate the lag part from the lost part when both show.
    if (!text.empty()) text += "  ";
    text += "Lost " + platform::CountOf(lost, "byte", "bytes");
  }
  return text;
}

bool PcInputOverflowDue(int slot) {
  // The 1..8 check keeps the index inside the 9-entry OverflowWarned array.
  if (slot < 1 || slot > 8 || kvlink::PortOverrunBytes(slot) == 0) return false;
  // A port opened again starts with nothing lost, and is warned of again.
  return kvlink::FirstTimeThisOpening(slot,
                                      PcInputBacklog.OverflowWarned[static_cast<size_t>(slot)]);
}

std::string PcInputOverflowText(int slot) {
  return platform::Format(
      "%c%cPC-Logger Port %d (COM%d) receives more than the PC-Logger records can carry: "
      "%s been lost. Set a higher record rate on the PC-Logger page; each record carries "
      "at most %d bytes of all inputs.",
      '\r', '\n', slot, kvlink::PortSlots[static_cast<size_t>(slot)].comNumber,
      platform::CountOf(kvlink::PortOverrunBytes(slot), "byte has", "bytes have").c_str(),
      kPcRecordDataSize);
}

void ResetPcInputBacklog() {
  PcInputBacklog = {};
}

}  // namespace datafiles
