// The logger ID dialog: the up-down picks the new ID, the button sends it. The
// current ID label follows only what a later status record reports.
#include "forms/SetMuxID.h"
#include "link/Commands.h"
#include "link/PortSlots.h"
#include "platform/Format.h"

namespace forms {

void TMuxIDForm::UDMuxIDClick(Control*, toolkit::UDButton) {
  LBNewMuxID->SetCaption(platform::Format("%3d", UDMuxID->Position()));
}

void TMuxIDForm::BTSendMuxIDClick(Control*) {
  kvlink::SendCommandWithArgs(kvlink::kLoggerSlot, kvlink::CmdSetLoggerId,
                              static_cast<int16_t>(UDMuxID->Position()), 0);
}

}  // namespace forms
