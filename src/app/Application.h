// Start and end of the program's windows, for main.cpp and for tests.
#pragma once

#include <string>

namespace toolkit {
class Form;
}

namespace app {

// Creates the seven windows in their order and runs the main window's start-up;
// the timers are enabled but nothing ticks them until an event loop (or a test)
// does. The main window is shown.
void StartApplication();
// Tears the windows down and resets all module state, so that one process can
// start the application many times.
void StopApplication();
// "TForm1", "TForm2", "TSleepForm", "TAnnotationForm", "TTestPortForm",
// "TStatsForm", "TMuxIDForm"; nullptr when not started.
toolkit::Form* FindForm(const std::string& name);

}  // namespace app
