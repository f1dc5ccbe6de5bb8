/*
 * Maps each toolkit control kind to the KindView whose create and refresh build and update its Qt
 * object. The per-kind tables come from the files under kinds/; only kNotShown, whose create gives
 * nullptr and whose refresh does nothing, is defined here.
 */
#include "qtview/Kinds.h"

namespace qtview {
namespace {

// A file dialog is shown by the dialogs service when the program asks, never as a widget.
const KindView kNotShown{
    [](View&, toolkit::Control&) -> QObject* { return nullptr; },
    [](View&, toolkit::Control&, QObject&) {},
};

}  // namespace

const KindView& KindViewOf(toolkit::Kind kind) {
  using toolkit::Kind;
  switch (kind) {
    case Kind::Form:
      return kFormView;
    case Kind::Label:
      return kLabelView;
    case Kind::Button:
      return kButtonView;
    case Kind::Panel:
      return kPanelView;
    case Kind::GroupBox:
      return kGroupBoxView;
    case Kind::ComboBox:
      return kComboBoxView;
    case Kind::ListBox:
      return kListBoxView;
    case Kind::PageControl:
      return kPageControlView;
    case Kind::TabSheet:
      return kTabSheetView;
    case Kind::MainMenu:
      return kMainMenuView;
    case Kind::MenuItem:
      return kMenuItemView;
    case Kind::Timer:
      return kTimerView;
    case Kind::CheckBox:
      return kCheckBoxView;
    case Kind::Edit:
      return kEditView;
    case Kind::UpDown:
      return kUpDownView;
    case Kind::Memo:
      return kMemoView;
    case Kind::RadioGroup:
      return kRadioGroupView;
    case Kind::ProgressBar:
      return kProgressBarView;
    case Kind::FileDialog:
      return kNotShown;
    case Kind::MaskEdit:
      return kMaskEditView;
  }
  // A value that matches no case gets kNotShown as well, so it is never given a Qt object.
  return kNotShown;
}

}  // namespace qtview
