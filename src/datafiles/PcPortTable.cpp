#include "datafiles/PcPortTable.h"

namespace datafiles {

PcPortTableState PcPorts;

void ResetPcPortTables() {
  PcPorts = {};
}

}  // namespace datafiles
