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
}

}  // namespace forms
