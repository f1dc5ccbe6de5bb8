#include "datafiles/PcPortTable.h"

#include "link/PortSlots.h"

namespace datafiles {

PcPortTableState PcPorts;

void ResetPcPortTables() {
  PcPorts = {};
}

// A closed slot writes nothing but still counts the bytes. The write never waits: what
// the port's queue has no room for is dropped there and counted (PcOutputDrops.h).
void PassToPcPorts(const monitor::ArchiveHeader& h, const uint8_t* data) {
  for (int k = 1; k <= 8; ++k) {
    PcPortEntry& e = PcPorts.PcPortTable[static_cast<size_t>(k)];
    if (e.portFunction != kPortLoggerOutput || e.sourceUnit != h.senderUnit) continue;
    const auto span = monitor::ChannelBytes(h, e.sourceChannel - 1);
    if (!span) continue;
    kvlink::WritePortWithoutWaiting(k, data + span->offset, span->length);
    e.outputBytes += static_cast<int32_t>(span->length);
  }
}

}  // namespace datafiles
