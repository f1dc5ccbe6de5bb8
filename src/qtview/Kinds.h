// How each control kind is shown. One file per kind under qtview/kinds/ builds the Qt
// object of a control of that kind, with the connections that feed a person's input
// back in, and refreshes the object from the control; Kinds.cpp lists the kinds.
#pragma once

#include "toolkit/Control.h"

class QObject;

namespace qtview {

class View;

struct KindView {
  // The object that shows `control`; nullptr when it cannot be shown (yet).
  QObject* (*create)(View& view, toolkit::Control& control);
  // Reads the control into its object. Runs under a QSignalBlocker on the object.
  void (*refresh)(View& view, toolkit::Control& control, QObject& object);
};

const KindView& KindViewOf(toolkit::Kind kind);

extern const KindView kFormView;
extern const KindView kLabelView;
extern const KindView kButtonView;
extern const KindView kPanelView;
extern const KindView kGroupBoxView;
extern const KindView kComboBoxView;
extern const KindView kListBoxView;
extern const KindView kPageControlView;
extern const KindView kTabSheetView;
extern const KindView kMainMenuView;
extern const KindView kMenuItemView;
extern const KindView kTimerView;
extern const KindView kCheckBoxView;
extern const KindView kEditView;
extern const KindView kMaskEditView;
extern const KindView kUpDownView;
extern const KindView kMemoView;
extern const KindView kRadioGroupView;
extern const KindView kProgressBarView;

}  // namespace qtview
