/*
 * Builds the logger-ID window. It has a label for the current ID, an up-down that steps the new ID
 * from 2 to 4 and starts at 2, and a send button.
 */
#include "forms/SetMuxID.h"

#include "forms/Build.h"

namespace forms {

using namespace toolkit;

TMuxIDForm::TMuxIDForm() : Form("TMuxIDForm") {
  SetCaption("Set Logger ID");
  SetPosition(Position::MainFormCenter);
  SetBounds(0, 0, 300, 180);
  LBCurrentMuxID =
      Make<Label>(*this, nullptr, "LBCurrentMuxID", 24, 16, 200, 13, "Current Logger ID:  XXX");
  Make<Label>(*this, nullptr, "Label1", 24, 48, 120, 13, "Change Logger ID to:  ");
  LBNewMuxID = Make<Label>(*this, nullptr, "LBNewMuxID", 148, 48, 30, 13, "002");
  UDMuxID = Make<UpDown>(*this, nullptr, "UDMuxID", 184, 42, 17, 25);
  UDMuxID->SetMin(2);
  UDMuxID->SetMax(4);
  UDMuxID->SetPosition(2);
  BTSendMuxID = Make<Button>(*this, nullptr, "BTSendMuxID", 24, 88, 177, 30, "Send New Logger ID");
  // WireEvents uses UDMuxID and BTSendMuxID, so it must run after both are made.
  WireEvents();
}

void TMuxIDForm::WireEvents() {
  UDMuxID->OnClick = [this](Control* s, UDButton b) { UDMuxIDClick(s, b); };
  BTSendMuxID->OnClick = [this](Control* s) { BTSendMuxIDClick(s); };
}

}  // namespace forms
