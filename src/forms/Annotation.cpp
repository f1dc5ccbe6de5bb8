/*
 * Builds the annotation window's controls at their design places and connects its buttons and the
 * sample up-down to the member handlers. Every control is made before WireEvents, because the
 * wiring reaches each control through the pointers the Make calls set.
 */
#include "forms/Annotation.h"

#include "forms/Build.h"

namespace forms {

using namespace toolkit;

TAnnotationForm::TAnnotationForm() : Form("TAnnotationForm") {
  SetCaption("Annotate Archive File");
  SetPosition(Position::MainFormCenter);
  SetFormStyle(FormStyle::StayOnTop);
  SetBounds(0, 0, 420, 260);
  // The leading spaces in the caption move the heading's text right within a label as wide as the
  // window's content.
  lbx = Make<Label>(*this, nullptr, "lbx", 16, 12, 380, 13, "                    Last Annotation");
  lbx->SetFontUnderline(true);
  AnnotateDANDT = Make<Label>(*this, nullptr, "AnnotateDANDT", 16, 32, 380, 13, "Date and Time");
  LBAnnotation = Make<Label>(*this, nullptr, "LBAnnotation", 16, 52, 380, 13, "Last Annotation...");
  EDITAnnotation = Make<Edit>(*this, nullptr, "EDITAnnotation", 16, 80, 260, 21);
  EDITAnnotation->SetText("Annotate Here");
  BTSend = Make<Button>(*this, nullptr, "BTSend", 288, 78, 113, 25, "Insert Annotation");
  BTStart = Make<Button>(*this, nullptr, "BTStart", 16, 124, 121, 25, "Start Water Sample");
  BTEnd = Make<Button>(*this, nullptr, "BTEnd", 148, 124, 121, 25, "End Water Sample");
  LBNext = Make<Label>(*this, nullptr, "LBNext", 16, 164, 140, 13, "Next Water Sample:  1");
  UDNext = Make<UpDown>(*this, nullptr, "UDNext", 160, 160, 17, 21);
  // The counter runs from 1 to 1000 and starts at 1, which agrees with the "1" in LBNext's
  // caption.
  UDNext->SetMin(1);
  UDNext->SetMax(1000);
  UDNext->SetPosition(1);
  BTReset = Make<Button>(*this, nullptr, "BTReset", 148, 190, 121, 25, "Reset Sample Count");
  BTClose = Make<Button>(*this, nullptr, "BTClose", 288, 190, 113, 25, "Close");
  WireEvents();
}

void TAnnotationForm::WireEvents() {
  // bind turns a one-argument member handler into the callback a button stores, capturing this so
  // that each click runs on this window.
  auto bind = [this](void (TAnnotationForm::*handler)(Control*)) {
    return [this, handler](Control* sender) { (this->*handler)(sender); };
  };
  BTStart->OnClick = bind(&TAnnotationForm::BTStartClick);
  BTEnd->OnClick = bind(&TAnnotationForm::BTEndClick);
  BTSend->OnClick = bind(&TAnnotationForm::BTSendClick);
  BTReset->OnClick = bind(&TAnnotationForm::BTResetClick);
  BTClose->OnClick = bind(&TAnnotationForm::BTCloseClick);
  // The up-down's callback also receives which arrow was pressed, so it gets its own two-argument
  // lambda and does not go through bind.
  UDNext->OnClick = [this](Control* sender, UDButton button) { UDNextClick(sender, button); };
}

}  // namespace forms
