/*
 * Sets the smaller windows' captions, sizes, placement and fixed controls. Only the warning window
 * wires an event: its OK button hides it. The statistics window makes a numbered column of labels,
 * of which those past the fourth start hidden.
 */
#include "forms/Dialogs.h"

#include <string>

#include "forms/Build.h"

namespace forms {

using namespace toolkit;

TForm2::TForm2() : Form("TForm2") {
  SetCaption("WARNING!!!");
  SetColor(Color::clRed);
  SetPosition(Position::MainFormCenter);
  SetBounds(0, 0, 482, 186);
  Label1 = Make<Label>(this, nullptr, "Label1", 85, 48, 320, 13, "Label1");
  Label1->SetFontColor(Color::clHighlightText);
  Button1 = Make<Button>(this, nullptr, "Button1", 199, 96, 75, 25, "OK");
  Button1->OnClick = [this](Control* s) { Button1Click(s); };
}

// Hides rather than closes, so the same window object can be shown again.
void TForm2::Button1Click(Control*) {
  Hide();
}

TSleepForm::TSleepForm() : Form("TSleepForm") {
  SetCaption("Sleep Options");
  SetPosition(Position::ScreenCenter);
  SetBounds(0, 0, 400, 330);
  // These labels go into no member; only the host and meter time and date labels are kept for
  // later use.
  Make<Label>(this, nullptr, "Label1", 16, 12, 360, 13,
              "Note:  All times are in a 24-hour format.  (00:00:00-23-59:59)");
  Make<Label>(this, nullptr, "Label2", 16, 28, 360, 13, "Dates are MM/DD/YY");
  Make<Label>(this, nullptr, "Label3", 16, 56, 110, 13, "Host Time and Date:");
  HostTime = Make<Label>(this, nullptr, "HostTime", 136, 56, 60, 13, "HH:MM:SS");
  HostDate = Make<Label>(this, nullptr, "HostDate", 208, 56, 60, 13, "MM/DD/YY");
  Make<Label>(this, nullptr, "Label4", 16, 76, 110, 13, "Meter Time and Date:");
  SleepTime = Make<Label>(this, nullptr, "SleepTime", 136, 76, 60, 13, "HH:MM:SS");
  SleepDate = Make<Label>(this, nullptr, "SleepDate", 208, 76, 60, 13, "MM/DD/YY");
}

TAnnotationForm::TAnnotationForm() : Form("TAnnotationForm") {
  SetCaption("Annotate Archive File");
  SetPosition(Position::MainFormCenter);
  SetFormStyle(FormStyle::StayOnTop);
  SetBounds(0, 0, 420, 260);
}

TTestPortForm::TTestPortForm() : Form("TTestPortForm") {
  SetCaption("Test One Logger  Port");
  SetPosition(Position::MainFormCenter);
  SetFormStyle(FormStyle::StayOnTop);
  SetBounds(0, 0, 260, 300);
}

TStatsForm::TStatsForm() : Form("TStatsForm") {
  SetCaption("Statistics Form");
  SetFormStyle(FormStyle::StayOnTop);
  SetBounds(0, 0, 307, 301);
  // Element 0 stays null, so that the array index matches the number in each label's name.
  SFLB[0] = nullptr;
  for (int k = 1; k <= kLines; ++k) {
    std::string name = "SFLB" + std::to_string(k);
    // Each label sits 16 pixels below the one before it: label 3 is at 48 + 2 * 16 = 80. Its
    // caption is its own name.
    SFLB[k] = Make<Label>(this, nullptr, name, 28, 48 + 16 * (k - 1), 240, 13, name);
    SFLB[k]->SetTransparent(false);
    // Labels 1 to 4 show from the start; label 5 and every later one start hidden.
    if (k >= 5) SFLB[k]->SetVisible(false);
  }
}

TMuxIDForm::TMuxIDForm() : Form("TMuxIDForm") {
  SetCaption("Set Logger ID");
  SetPosition(Position::MainFormCenter);
  SetBounds(0, 0, 300, 180);
  LBCurrentMuxID =
      Make<Label>(this, nullptr, "LBCurrentMuxID", 24, 16, 200, 13, "Current Logger ID:  XXX");
}

}  // namespace forms
