// The three timer handlers that drive the program. Each is a fixed sequence of
// steps; the steps' own work lives with the subsystem that owns it.
#include "app/MainLoop.h"
#include "forms/Forms.h"
#include "link/LinkStatistics.h"
#include "link/ReceiveStep.h"
#include "monitor/StatsWindow.h"
#include "monitor/StatusDisplay.h"
#include "platform/Format.h"

namespace forms {

namespace {
// No recording exists yet: the receive step always reads the port.
constexpr int kCurrentRecordingType = 0;
}  // namespace

void TForm1::Timer10msTimer(Control*) {
  UpdateHostClock();
  if (kvlink::Link.LinkStatistics.PacketCount != app::MainLoop.ShownPacketCount) {
    app::MainLoop.ShownPacketCount = kvlink::Link.LinkStatistics.PacketCount;
    monitor::SetStatsLine(
        monitor::kLoggerPortStats, 5,
        platform::Format("Packet Count: %lu",
                         static_cast<unsigned long>(app::MainLoop.ShownPacketCount)));
  }
  app::MainLoop.LoopsThisSecond += 1;
  if (kvlink::ReceiveLoggerPackets(kCurrentRecordingType) == 2) MarkLinkAlive();
}

void TForm1::Timer475msTimer(Control*) {
  if (kvlink::Receive.SetupReceived) {
    ShowLoggerSetup();
    // The PC follows the format the logger reports for its host port.
    LoggerPortCBChange(nullptr);
  }
  if (kvlink::Receive.HardwareReceived) ShowReceivedHardwareSetup();
  if (kvlink::Receive.StatusReceived) ShowLoggerStatus();
  SetCaption(platform::Format("KV Logger Host v%4.2f", static_cast<double>(app::HostVersion)));
  ShowFlashPanel();
}

void TForm1::Timer1000msTimer(Control*) {
  LinkStatisticsSecond();
  LinkWatchdogStep();
  monitor::SetStatsLine(monitor::kLoggerPortStats, 7,
                        platform::Format("Loops: %d ", app::MainLoop.LoopsThisSecond));
  app::MainLoop.LoopsThisSecond = 0;
}

}  // namespace forms
