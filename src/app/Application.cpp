#include "app/Application.h"

#include "app/MainLoop.h"
#include "forms/Forms.h"
#include "link/ByteOrder.h"
#include "link/HostClock.h"
#include "link/LinkStatistics.h"
#include "link/PortSlots.h"
#include "link/ReceiveStep.h"
#include "link/Warning.h"
#include "monitor/Layout.h"
#include "monitor/RawDisplay.h"
#include "monitor/StatsWindow.h"
#include "monitor/StatusDisplay.h"
#include "toolkit/Toolkit.h"

namespace forms {
TForm1* Form1 = nullptr;
TForm2* Form2 = nullptr;
TSleepForm* SleepForm = nullptr;
TAnnotationForm* AnnotationForm = nullptr;
TTestPortForm* TestPortForm = nullptr;
TStatsForm* StatsForm = nullptr;
TMuxIDForm* MuxIDForm = nullptr;
}  // namespace forms

namespace app {
namespace {

// Every module's state back to its start, in one list.
void ResetModuleState() {
  ResetMainLoop();
  kvlink::ResetPortTables();
  kvlink::ResetLinkStatistics();
  kvlink::ResetReceiveStep();
  kvlink::ResetHostClock();
  kvlink::ResetWarnings();
  monitor::ResetLayout();
  monitor::ResetRawDisplay();
  monitor::ResetStatsWindow();
  monitor::ResetStatusDisplay();
  toolkit::ResetTerminated();
  toolkit::SetFileDialogsStartInCurrentFolder(false);
}

// Who takes each packet type once it has left the receive buffer.
void ConnectPacketConsumers() {
  kvlink::SetPacketConsumer(kvlink::kReplyPacket, [](const uint8_t* packet, int, int) {
    monitor::SetBadFlashCount(kvlink::GetI16LE(packet + 2));
  });
}

}  // namespace

void StartApplication() {
  using namespace forms;
  StopApplication();
  ConnectPacketConsumers();
  Form1 = new TForm1();
  toolkit::SetMainForm(Form1);
  Form1->FormCreate(Form1);
  Form2 = new TForm2();
  SleepForm = new TSleepForm();
  AnnotationForm = new TAnnotationForm();
  TestPortForm = new TTestPortForm();
  StatsForm = new TStatsForm();
  MuxIDForm = new TMuxIDForm();
  Form1->Show();
}

void StopApplication() {
  using namespace forms;
  kvlink::ReleaseAllPorts();
  delete MuxIDForm;
  delete StatsForm;
  delete TestPortForm;
  delete AnnotationForm;
  delete SleepForm;
  delete Form2;
  toolkit::SetMainForm(nullptr);
  delete Form1;
  Form1 = nullptr;
  Form2 = nullptr;
  SleepForm = nullptr;
  AnnotationForm = nullptr;
  TestPortForm = nullptr;
  StatsForm = nullptr;
  MuxIDForm = nullptr;
  ResetModuleState();
}

toolkit::Form* FindForm(const std::string& name) {
  using namespace forms;
  toolkit::Form* all[] = {Form1,        Form2,     SleepForm, AnnotationForm,
                          TestPortForm, StatsForm, MuxIDForm};
  for (toolkit::Form* f : all)
    if (f && f->Name() == name) return f;
  return nullptr;
}

}  // namespace app
