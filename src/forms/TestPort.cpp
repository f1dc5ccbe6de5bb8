/*
 * Builds the port-test window: three underlined headings, each over an editable combo. The combos
 * pick the port to test, its serial setup and the host port's setup, and Start and Stop buttons
 * sit below them. The two local helpers fix each control's left edge and size, so the rows differ
 * only in top and items. WireEvents routes both button clicks and the window's close request to
 * handlers declared in the header. The close handler receives the close flag by reference.
 */
#include "forms/TestPort.h"

#include "forms/Build.h"
#include "link/SerialFormats.h"

namespace forms {

using namespace toolkit;

namespace {

Label* MakeHeading(Form& form, const std::string& name, int top, const std::string& caption) {
  // Every heading sits at x 40 and is 180 wide; its caption's leading blanks push the text toward
  // the middle.
  Label* l = Make<Label>(form, nullptr, name, 40, top, 180, 13, caption);
  l->SetFontUnderline(true);
  return l;
}

// A combo that takes typed text as well as a choice of its items.
ComboBox* MakeTypedCombo(Form& form, const std::string& name, int top,
                         std::vector<std::string> items) {
  // Each combo sits at x 56 and is 145 wide, so the 180-wide headings overhang it on both sides.
  ComboBox* c = Make<ComboBox>(form, nullptr, name, 56, top, 145, 21);
  c->SetItems(std::move(items));
  // Because the combo is editable, its text may hold something other than one of the listed items.
  c->SetEditable(true);
  return c;
}

}  // namespace

TTestPortForm::TTestPortForm() : Form("TTestPortForm") {
  SetCaption("Test One Logger  Port");
  SetPosition(Position::MainFormCenter);
  SetFormStyle(FormStyle::StayOnTop);
  SetBounds(0, 0, 260, 270);
  Label1 = MakeHeading(*this, "Label1", 12, "     Select Port To Test       ");
  CBTestPort = MakeTypedCombo(*this, "CBTestPort", 32,
                              {"Port 1", "Port 2", "Port 3", "Port 4", "Port 5", "Port 6", "Port 7",
                               "Port 8", "Analog Ports"});
  Label2 = MakeHeading(*this, "Label2", 68, "         Test Port Setup         ");
  // The test-port and host-port setups are filled from the same call with the same argument, so
  // both offer identical choices.
  CBTestPortSetup =
      MakeTypedCombo(*this, "CBTestPortSetup", 88, kvlink::FormatComboItems(/*logger=*/false));
  Label3 = MakeHeading(*this, "Label3", 124, "         Host Port Setup         ");
  CBHostPortSetup =
      MakeTypedCombo(*this, "CBHostPortSetup", 144, kvlink::FormatComboItems(/*logger=*/false));
  BTTestPort = Make<Button>(*this, nullptr, "BTTestPort", 24, 188, 95, 30, "Start Test");
  BTStopTest = Make<Button>(*this, nullptr, "BTStopTest", 140, 188, 95, 30, "Stop Test");
  // Only the Stop button is bold, which sets it apart from Start.
  BTStopTest->SetFontBold(true);
  WireEvents();
}

void TTestPortForm::WireEvents() {
  BTTestPort->OnClick = [this](Control* s) { BTTestPortClick(s); };
  BTStopTest->OnClick = [this](Control* s) { BTStopTestClick(s); };
  // The close handler gets the flag by reference, so it can change whether the close goes ahead.
  OnClose = [this](Control* s, bool& close) { FormClose(s, close); };
}

}  // namespace forms
