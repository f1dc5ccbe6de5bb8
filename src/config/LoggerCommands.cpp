// The operator's one-shot commands to the logger. None waits for an answer: what the
// logger sends back arrives through the receive step and is shown by its owner.
#include <cstring>

#include "config/FactorySettings.h"
#include "forms/Forms.h"
#include "link/Commands.h"
#include "link/PortSlots.h"
#include "link/ReceiveStep.h"
#include "link/Warning.h"
#include "monitor/StatusRecord.h"
#include "toolkit/Dialogs.h"

namespace forms {

namespace {

using kvlink::kLoggerSlot;

// Written without a terminating zero. A 7E1 host port takes the first; every other
// format gets the stop command and then the second.
constexpr char kStop7E1Text[] = "    STOP7E1STOP7E1";
constexpr char kBreakText[] = "    BREAKBREAKBREAK";

void WriteStopText(const char* text) {
  kvlink::WritePortBytes(kLoggerSlot, std::strlen(text), reinterpret_cast<const uint8_t*>(text),
                         "the stop text");
}

// The logger's state from the status store, whether or not that record has been shown;
// 0 before any status has arrived.
int16_t StoredLoggerState() {
  const auto status = monitor::DecodeStatusRecord(kvlink::Receive.LoggerStatus);
  return status ? status->loggerState : 0;
}

// Asks first, after the exclamation beep; true on OK.
bool ConfirmFactoryCommand(const std::string& text, const std::string& caption) {
  toolkit::Beep(toolkit::BeepKind::Exclamation);
  return toolkit::MessageBox(text, caption, toolkit::Buttons::OKCancel,
                             toolkit::Icon::Exclamation) == toolkit::Answer::OK;
}

}  // namespace

void TForm1::BTGetSetup1Click(Control* sender) {
  using namespace kvlink;
  if (sender == BTGetAnalog) {
    SendCommand(kLoggerSlot, CmdGetCalibration);
  } else if (sender == BTGetHardware) {
    SendCommand(kLoggerSlot, CmdGetHardware);
  } else if (sender == BTGetSetup1 || sender == BTGetSetup2) {
    SendCommand(kLoggerSlot, CmdGetSetup);
  } else if (sender == PStore) {
    const int16_t state = StoredLoggerState();
    if (state == 9 || state == 10 || state == 30)
      SendCommand(kLoggerSlot, CmdGetSetup);
    else
      ShowWarning("Unable to Complete Command",
                  "The Logger Must be in Standby before Sending a new Logger Setup");
  } else if (sender == BTBegin) {
    SendCommand(kLoggerSlot, CmdBeginSample);
  } else if (sender == BTSleep) {
    SleepForm->Show();  // not modal; its edits keep what was typed last
  } else if (sender == BTHX3Defaults) {
    if (config::CheckPassword(HWPassword->Text())) SendCommand(kLoggerSlot, CmdLoadFactoryDefaults);
  }
}

void TForm1::BTStopClick(Control*) {
  const int code = CBHostPortSetup->ItemIndex();
  if (code == 5 || code == 7) {  // "4800,7,E,1", "9600,7,E,1"
    WriteStopText(kStop7E1Text);
    return;
  }
  kvlink::SendCommand(kLoggerSlot, kvlink::CmdStop);
  WriteStopText(kBreakText);
}

void TForm1::BTClearMemoryClick(Control*) {
  if (toolkit::MessageBox("Are you sure you want to clear the flash memory?", "Clear Memory",
                          toolkit::Buttons::YesNo,
                          toolkit::Icon::Exclamation) != toolkit::Answer::Yes)
    return;
  LBProfiles->Clear();  // the run tables stay as they are
  kvlink::SendCommandWithArgs(kLoggerSlot, kvlink::CmdClearMemory, 1, 0);
  kvlink::ShowWarning(
      "**** WARNING ****",
      "The status must return to Standby before removing power or any other action is taken");
}

void TForm1::LoadDefaultLoggerSetupClick(Control*) {
  if (ConfirmFactoryCommand("The current operation will be halted and the current settings will "
                            "be erased.\n\nAre you sure you want to Reset to the default settings?",
                            "Reset the Data Logger to it's Default Settings"))
    kvlink::SendCommand(kLoggerSlot, kvlink::CmdResetToDefaults);
}

void TForm1::ResetToMonitorClick(Control*) {
  if (ConfirmFactoryCommand(
          "Are you sure you want cease operation and exit to the Monitor Program?",
          "Data Logger Monitor"))
    kvlink::SendCommand(kLoggerSlot, kvlink::CmdExitToMonitor);
}

void TForm1::MenuChangeLoggerIDClick(Control*) {
  MuxIDForm->Show();
}

void TForm1::MenuTestOneSerialPortClick(Control*) {
  TestPortForm->Show();
}

}  // namespace forms
