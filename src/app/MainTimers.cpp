// The three timer handlers that drive the program. Each is a fixed sequence of
// steps; the steps' own work lives with the subsystem that owns it.
#include <algorithm>

#include "app/MainLoop.h"
#include "datafiles/PcInputBacklog.h"
#include "datafiles/PcLogger.h"
#include "datafiles/PcOutputDrops.h"
#include "datafiles/PcPortTable.h"
#include "datafiles/PcRecords.h"
#include "datafiles/Recording.h"
#include "forms/Forms.h"
#include "link/LinkStatistics.h"
#include "link/PortSlots.h"
#include "link/ReceiveStep.h"
#include "link/Warning.h"
#include "monitor/StatsWindow.h"
#include "monitor/StatusDisplay.h"
#include "platform/Format.h"

namespace forms {

[[gnu::hot]] void TForm1::Timer10msTimer(Control*) {
  UpdateHostClock();
  if (kvlink::Link.LinkStatistics.PacketCount != app::MainLoop.ShownPacketCount) {
    app::MainLoop.ShownPacketCount = kvlink::Link.LinkStatistics.PacketCount;
    monitor::SetStatsLine(
        monitor::kLoggerPortStats, 5,
        platform::Format("Packet Count: %lu",
                         static_cast<unsigned long>(app::MainLoop.ShownPacketCount)));
  }
  app::MainLoop.LoopsThisSecond += 1;
  auto& recording = datafiles::Recording;
  if (kvlink::ReceiveLoggerPackets(recording.CurrentRecordingType) == 2) MarkLinkAlive();
  {
    auto& pc = datafiles::PcRecords;
    const uint32_t now = datafiles::PcMillisecondCount();
    const auto interval = static_cast<uint32_t>(datafiles::PcLogger.PcLoggerInterval);
    if (now - pc.LastPcLoggerPoll >= interval) {
      datafiles::BuildPcLoggerRecord(CBRecordPCTime->Checked() ? 1 : 0, interval, 1, 8);
      pc.LastPcLoggerPoll = now;
    }
  }
  if (recording.StopRecordingRequest != 0) {
    recording.StopRecordingRequest = 0;
    BTStopRecordClick(nullptr);
  }
  ShowRawFeeds();
}

namespace {

// A row's note of what its port could not carry: hidden while there is nothing to say,
// or while the row is edited to another use than the one its port is counted for.
void ShowRowNote(toolkit::Label* note, const std::string& text, bool forTheShownUse) {
  note->SetCaption(text);
  note->SetVisible(!text.empty() && forTheShownUse);
}

// A row's count in the room the PC-Logger page gives it beside the function combo:
// exact up to 99999, then four figures and K or M (platform::ShortCount). Up to 9999 the
// text is what "%4d" made of it.
std::string RowCount(int32_t bytes) {
  return platform::ShortCount(static_cast<uint64_t>(std::max(bytes, 0)));
}

}  // namespace

void TForm1::ShowPcPortCounts() {
  using datafiles::PcPorts;
  for (int k = 1; k <= 8; ++k) {
    const datafiles::PcPortEntry& e = PcPorts.PcPortTable[k];
    std::string text = platform::Format("Port %d:", k);
    std::string backlog, dropped;
    if (e.portFunction == datafiles::kPortLoggerOutput) {
      text = platform::Format("Port %d:  Out %4s", k, RowCount(e.outputBytes).c_str());
      dropped = datafiles::PcOutputDropText(k);
    } else if (e.portFunction == datafiles::kPortMeterInput) {
      text = platform::Format("Port %d:  In  %4s", k, RowCount(e.inputBytesLastSecond).c_str());
      backlog = datafiles::PcInputBacklogText(k, e.inputBytesLastSecond);
    }
    DSPCPort[k]->SetCaption(text);
    PCPort[k]->SetCaption(text);
    // The input's note stands where an output row shows its source; the output's
    // under the row's count.
    PCInBacklog[k]->SetFontColor(kvlink::PortOverrunBytes(k) > 0 ? toolkit::Color::clRed
                                                                 : toolkit::Color::clWindowText);
    const int shownUse = PortTypeCB[k]->ItemIndex();
    ShowRowNote(PCInBacklog[k], backlog, shownUse == datafiles::kPortMeterInput);
    ShowRowNote(PCOutDropped[k], dropped, shownUse == datafiles::kPortLoggerOutput);
  }
  for (datafiles::PcPortEntry& e : PcPorts.PcPortTable) e.outputBytes = 0;
  // Every row is shown before a box opens; each decision is taken before its box.
  for (int k = 1; k <= 8; ++k) {
    const int32_t use = PcPorts.PcPortTable[k].portFunction;
    if (use == datafiles::kPortMeterInput && datafiles::PcInputOverflowDue(k))
      kvlink::ShowWarning(datafiles::kPcInputOverflowCaption, datafiles::PcInputOverflowText(k));
    else if (use == datafiles::kPortLoggerOutput && datafiles::PcOutputDropDue(k))
      kvlink::ShowWarning(datafiles::kPcOutputDropCaption, datafiles::PcOutputDropWarningText(k));
  }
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
  ShowRecordingStatus();
  monitor::SetStatsLine(
      monitor::kLoggerPortStats, 6,
      platform::Format("Mod Errors:  %1lu",
                       static_cast<unsigned long>(kvlink::Link.LinkStatistics.ModErrors)));
  ShowArchiveFileSize();
  ShowUnitCounters();
  UploadPacingStep();
  monitor::SetStatsLine(monitor::kLoggerPortStats, 7,
                        platform::Format("Loops: %d ", app::MainLoop.LoopsThisSecond));
  app::MainLoop.LoopsThisSecond = 0;
  {
    std::array<int32_t, 9> counts{};
    datafiles::TakeHostPortByteCounts(counts);
    for (int k = 1; k <= 8; ++k) datafiles::PcPorts.PcPortTable[k].inputBytesLastSecond = counts[k];
  }
  ShowPcPortLabels();
  ShowPcPortCounts();
}

}  // namespace forms
