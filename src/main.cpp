// The host program: the Qt view shows the windows, the application runs in the event
// loop until the main window is closed.
#include <QApplication>
#include <exception>

#include "app/Application.h"
#include "qtview/QtApplication.h"
#include "qtview/Session.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Form.h"

namespace {

// What escapes start-up is shown; the program then ends as if closed.
void ShowFailure(const char* what) {
  try {
    toolkit::ShowError(what);
  } catch (...) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  qtview::QtApplication application(argc, argv);
  qtview::Session session;
  bool started = false;
  try {
    app::StartApplication();
    started = true;
  } catch (const std::exception& e) {
    ShowFailure(e.what());
  } catch (...) {
    ShowFailure("Unknown error.");
  }
  // A start-up that ended the program never enters the loop: an end asked for before
  // the loop runs would be lost.
  if (started && !toolkit::Terminated()) QApplication::exec();
  try {
    app::StopApplication();
  } catch (...) {
  }
  return 0;
}
