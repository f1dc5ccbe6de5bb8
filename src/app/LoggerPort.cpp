// The logger port: the operator's choice of port and format, the per-second link
// statistics, and the watchdog with its automatic baud search.
#include "forms/Forms.h"
#include "link/LinkStatistics.h"
#include "link/PortSlots.h"
#include "link/ReceiveStep.h"
#include "link/SerialFormats.h"
#include "monitor/StatsWindow.h"
#include "platform/Format.h"

namespace forms {

using toolkit::Color;

namespace {
void StatsLine(uint32_t line, const std::string& text) {
  monitor::SetStatsLine(monitor::kLoggerPortStats, line, text);
}
void StatsColor(uint32_t line, Color color) {
  monitor::SetStatsLineColor(monitor::kLoggerPortStats, line, color);
}
unsigned long Lu(uint32_t v) {
  return static_cast<unsigned long>(v);
}
}  // namespace

void TForm1::LoggerPortCBChange(Control*) {
  kvlink::Link.NoDataTimer = 2;
  kvlink::Link.BadDataTimer = 3;
  kvlink::ResetLoggerReceiveBuffer();
  // The port combo's item index is the COM number.
  kvlink::OpenPortWithSetup(kvlink::kLoggerSlot, LoggerPortCB->ItemIndex(),
                            LoggerSetupCB->ItemIndex());
}

void TForm1::CloseLoggerPort() {
  kvlink::ResetPortSlot(kvlink::kLoggerSlot, *LoggerPortCB, *LoggerSetupCB);
}

void TForm1::ResetPcPorts() {
  for (int slot = 1; slot <= 8; ++slot)
    kvlink::ResetPortSlot(slot, *DeckPortCB[slot], *DeckSetupCB[slot]);
}

void TForm1::ShowLoggerPortSetupGroup() {
  LoggerPortGB->SetVisible(true);
  ShowLoggerPortSetup->SetCaption("Hide Logger Port Setup");
  FormResize(nullptr);
}

void TForm1::HideLoggerPortSetupGroup() {
  LoggerPortGB->SetVisible(false);
  ShowLoggerPortSetup->SetCaption("Show Logger Port Setup");
  FormResize(nullptr);
}

void TForm1::ShowLoggerPortSetupClick(Control*) {
  if (LoggerPortGB->Visible())
    HideLoggerPortSetupGroup();
  else
    ShowLoggerPortSetupGroup();
}

void TForm1::AutoBaudRateDetectionClick(Control*) {
  if (AutoBaudRateDetection->Checked()) {
    kvlink::Link.AutoBaudActive = 0;
    AutoBaudRateDetection->SetChecked(false);
    return;
  }
  kvlink::Link.AutoBaudActive = 1;
  kvlink::Link.BadDataTimer = 5;
  AutoBaudRateDetection->SetChecked(true);
  // Shown only: the port keeps its format until the first search step.
  LoggerSetupCB->SetItemIndex(kvlink::kFormat115200);
  ShowLoggerPortSetupGroup();
}

// A handled packet: the link is alive, and a running search keeps the format that found it.
void TForm1::MarkLinkAlive() {
  kvlink::Link.NoDataTimer = 2;
  kvlink::Link.BadDataTimer = 3;
  LoggerPortCB->SetColor(Color::clWindow);
  LoggerSetupCB->SetColor(Color::clWindow);
  PLoggerPort->SetColor(Color::clBtnFace);
  kvlink::Link.AutoBaudActive = 0;
  AutoBaudRateDetection->SetChecked(false);
}

void TForm1::LinkStatisticsSecond() {
  auto& s = kvlink::Link.LinkStatistics;
  // While a box opened from inside the receive step is up, the program itself holds the
  // step: what the logger sends waits in the port, unread. Such a second tells nothing
  // of the link, and the countdowns skip it, as they skip the seconds of a replay.
  const bool held = kvlink::Receive.StepRunning;
  const uint32_t packets = s.PacketCount - s.PrevSecondPackets;
  if (packets == 0) {
    if (!held) kvlink::Link.BadDataTimer -= 1;
    StatsColor(3, Color::clRed);
  } else {
    kvlink::Link.BadDataTimer = 3;
    LoggerSetupCB->SetColor(Color::clWindow);
    PLoggerPort->SetColor(Color::clBtnFace);
    StatsColor(3, Color::clWindow);
  }
  PLoggerPort->SetVisible(LoggerPortCB->ItemIndex() > 0);
  COMStatus->SetCaption(
      kvlink::FormatPortStatus(LoggerPortCB->ItemIndex(), LoggerSetupCB->ItemIndex()));
  PLoggerPort->SetCaption(platform::Format("Logger Port: COM%1d", LoggerPortCB->ItemIndex()));
  StatsLine(3, platform::Format("Packets/Sec:  %lu", Lu(packets)));
  s.PrevSecondPackets = s.PacketCount;

  const uint32_t bytes = s.TotalInputBytes - s.PrevSecondBytes;
  if (bytes == 0) {
    if (!held) kvlink::Link.NoDataTimer -= 1;
    StatsColor(1, Color::clYellow);
  } else {
    kvlink::Link.NoDataTimer = 2;
    StatsColor(1, Color::clBtnFace);
  }
  StatsLine(1, platform::Format("Bytes/Sec:  %lu", Lu(bytes)));
  s.PrevSecondBytes = s.TotalInputBytes;
  StatsLine(2, platform::Format("Total Input: %lu", Lu(s.TotalInputBytes)));

  if (s.MaxDataLengthThisSecond > s.MaxDataLengthEver)
    s.MaxDataLengthEver = s.MaxDataLengthThisSecond;
  StatsLine(
      4, platform::Format("Max Bytes/Packet: %d   %d", static_cast<int>(s.MaxDataLengthThisSecond),
                          static_cast<int>(s.MaxDataLengthEver)));
  s.MaxDataLengthThisSecond = 0;

  StatsLine(8,
            platform::Format("No Data Timer: %03ld", static_cast<long>(kvlink::Link.NoDataTimer)));
  StatsLine(
      9, platform::Format("Bad Data Timer: %03ld", static_cast<long>(kvlink::Link.BadDataTimer)));
}

void TForm1::LinkWatchdogStep() {
  if (kvlink::Link.NoDataTimer < 0) {
    // No byte for three seconds.
    kvlink::Link.NoDataTimer = 2;
    kvlink::Link.BadDataTimer = 3;
    if (LoggerPortCB->ItemIndex() > 0) {
      ShowLoggerPortSetupGroup();
      LoggerPortCB->SetColor(Color::clRed);
      PLoggerPort->SetColor(Color::clRed);
    }
  }
  if (kvlink::Link.BadDataTimer < 0) {
    // Bytes, but no packet for four seconds: the format is wrong.
    kvlink::Link.NoDataTimer = 2;
    kvlink::Link.BadDataTimer = 3;
    ShowLoggerPortSetupGroup();
    LoggerSetupCB->SetColor(Color::clRed);
    PLoggerPort->SetColor(Color::clRed);
    if (kvlink::Link.AutoBaudActive) {
      int item = LoggerSetupCB->ItemIndex();
      LoggerSetupCB->SetItemIndex(item >= 2 ? item - 1 : kvlink::kFormat115200);
      kvlink::OpenPortWithSetup(kvlink::kLoggerSlot, LoggerPortCB->ItemIndex(),
                                LoggerSetupCB->ItemIndex());
      kvlink::ResetLoggerReceiveBuffer();
      kvlink::Link.BadDataTimer = 5;
    }
  }
}

}  // namespace forms
