/*
 * Builds a red warning window with one label, whose text starts as "Label1", and an OK button.
 * Clicking OK hides the window.
 */
#include "forms/Warning.h"

#include "forms/Build.h"

namespace forms {

using namespace toolkit;

TForm2::TForm2() : Form("TForm2") {
  SetCaption("WARNING!!!");
  SetColor(Color::clRed);
  SetPosition(Position::MainFormCenter);
  SetBounds(0, 0, 482, 186);
  Label1 = Make<Label>(*this, nullptr, "Label1", 85, 48, 320, 13, "Label1");
  Label1->SetFontColor(Color::clHighlightText);
  Button1 = Make<Button>(*this, nullptr, "Button1", 199, 96, 75, 25, "OK");
  Button1->OnClick = [this](Control* s) { Button1Click(s); };
}

void TForm2::Button1Click(Control*) {
  Hide();
}

}  // namespace forms
