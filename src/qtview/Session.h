// Puts the Qt view in charge: installs the view, the Qt dialogs, the port watch and
// the quit hook, and pins the look the windows were designed for. For main, the render
// tool and tests; a QApplication must exist first and outlive the session.
#pragma once

#include "qtview/PortWatch.h"
#include "qtview/QtDialogs.h"
#include "qtview/View.h"

namespace qtview {

class Session {
 public:
  Session();
  // Uninstalls everything it installed; windows still shown are closed.
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  View& GetView() { return view_; }
  QtDialogs& Dialogs() { return dialogs_; }
  PortWatch& Ports() { return ports_; }

 private:
  View view_;
  QtDialogs dialogs_{view_};
  PortWatch ports_;
};

// The "Windows" style (in Fusion a group box title stands above its frame and covers
// the controls at its top), the classic system colours and the windows' 8 pt font;
// closing the last window does not end the loop (the main window's close does).
void PinLook();

// One process-wide session, for callers that cannot hold one.
void Install();
void Uninstall();
Session* Current();

}  // namespace qtview
