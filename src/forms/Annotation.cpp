#include "forms/Annotation.h"

namespace forms {

using namespace toolkit;

TAnnotationForm::TAnnotationForm() : Form("TAnnotationForm") {
  SetCaption("Annotate Archive File");
  SetPosition(Position::MainFormCenter);
  SetFormStyle(FormStyle::StayOnTop);
  SetBounds(0, 0, 420, 260);
}

}  // namespace forms
