// The single-port test: one command has the logger test a port, the main window then
// shows the logger's raw bytes; the test runs in the logger until a stop is sent.
#include <array>

#include "config/SetupCodes.h"
#include "config/TestPortRecord.h"
#include "forms/Forms.h"
#include "link/Commands.h"
#include "link/PortSlots.h"
#include "link/Warning.h"
#include "monitor/DisplayModes.h"

namespace forms {

namespace {

constexpr int kRawLoggerData = 1;  // RawSourceCB's item

// Rebuilt whole at each Start Test; nothing else writes it.
std::array<uint8_t, config::testport::kLength> TestPortPacket{};

}  // namespace

void TTestPortForm::FormCreate(Control*) {
  CBTestPort->SetItemIndex(0);
  CBTestPortSetup->SetItemIndex(kvlink::kFormat9600);
  CBHostPortSetup->SetItemIndex(kvlink::kFormat9600);
}

void TTestPortForm::BTTestPortClick(Control*) {
  // A port typed that is none of the items tests port 1.
  if (CBTestPort->ItemIndex() < 0) CBTestPort->SetItemIndex(0);
  config::TestPortCommand command;
  command.port = static_cast<uint16_t>(CBTestPort->ItemIndex() + 1);
  command.test = config::SetupCodeToSerialFormat(CBTestPortSetup->ItemIndex());
  if (command.test.baud == 0) {
    kvlink::ShowWarning("Test Port Error", "Please a Test Port Setup");
    return;
  }
  command.host = config::SetupCodeToSerialFormat(CBHostPortSetup->ItemIndex());
  if (command.host.baud == 0) {
    kvlink::ShowWarning("Test Port Error", "Please a Host Port Setup");
    return;
  }
  Form1->TSRealTime->SetTabVisible(true);
  Form1->Tabs->SetActivePage(Form1->TSRealTime);
  Form1->RawSourceCB->SetItemIndex(kRawLoggerData);
  Form1->RawPortCBChange(this);
  config::EncodeTestPortCommand(command, TestPortPacket);
  kvlink::WritePortBytes(kvlink::kLoggerSlot, TestPortPacket.size(), TestPortPacket.data(),
                         "the port test command");
}

// The stop text follows the main window's host-port format, not this window's.
void TTestPortForm::BTStopTestClick(Control* sender) {
  Form1->BTStopClick(sender);
}

// The test goes on in the logger; only the page the logging modes hide is hidden again.
void TTestPortForm::FormClose(Control*, bool&) {
  const int16_t mode = monitor::DisplayModes.CurrentDisplayMode;
  if (mode == monitor::kMooredLoggingMode || mode == monitor::kProfileLoggingMode)
    Form1->TSRealTime->SetTabVisible(false);
}

}  // namespace forms
