// The seven windows, as the program knows them while it runs.
#pragma once

#include "forms/Dialogs.h"
#include "forms/HostMain.h"

namespace forms {

extern TForm1* Form1;
extern TForm2* Form2;
extern TSleepForm* SleepForm;
extern TAnnotationForm* AnnotationForm;
extern TTestPortForm* TestPortForm;
extern TStatsForm* StatsForm;
extern TMuxIDForm* MuxIDForm;

}  // namespace forms
