// A PC output port fed more than its line carries: the program as main.cpp runs it, the
// logger on COM1 at 115200 streaming records of unit 1, and a 'Logger Output' row on
// the PC-Logger page passing the unit's channel 1 to COM2 at 1200 baud, set up as a
// person sets it, with a continuous archive recording. COM2 is a pty of the bench's own
// whose far end nobody reads, so the port's queue is full a few seconds in and stays
// full. From the first record of unit 1 it measures SECONDS seconds of the event loop:
// the time between the starts of successive 5 ms timer events (the loop's gaps), how
// much of each the program itself held the loop (its run time and the time its PC
// output writes slept), and the 5 ms handler itself; then it runs on until no record
// has come for two seconds, stops the recording, reads what the far end holds and
// prints what it saw. With --no-output the row stays 'In Active': the same program and
// stream without the output, for the gaps of the same machine without it.
//   KVHOST_COM1=LINK QT_QPA_PLATFORM=offscreen bench_pc_output SECONDS ARCHIVE [--no-output]
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CpuReport.h"
#include "SchedStat.h"
#include "TickTimes.h"
#include "TimerTicks.h"
#include "Unattended.h"
#include "datafiles/PcPortTable.h"
#include "datafiles/Recording.h"
#include "forms/Forms.h"
#include "link/PortSlots.h"
#include "link/SerialFormats.h"
#include "monitor/DataPackets.h"
#include "qtview/QtApplication.h"
#include "support/AppHarness.h"
#include "support/Pty.h"
#include "toolkit/Toolkit.h"

namespace {

constexpr int kOutputCom = 2;
constexpr int kOutputSlot = 1;

// The logger on COM1 at 115200; row 1 'Logger Output' on COM2 at 1200 with logger ID 1
// and Port=1 by the arrows, loaded (or left 'In Active'); a continuous archive.
bool SetUp(forms::TForm1* main, bool output) {
  main->LoggerSetupCB->UserChoose(kvlink::kFormat115200);
  main->LoggerPortCB->UserChoose(1);
  main->BTRecordArchive->UserClick();
  const bool logging = kvlink::IsPortOpen(kvlink::kLoggerSlot) &&
                       datafiles::Recording.CurrentRecordingType == datafiles::kRecordingContinuous;
  if (!output) return logging;
  main->PortTypeCB[kOutputSlot]->UserChoose(datafiles::kPortLoggerOutput);
  main->DeckPortCB[kOutputSlot]->UserChoose(kOutputCom);
  main->DeckSetupCB[kOutputSlot]->UserChoose(kvlink::kFormat1200);
  while (main->UDDeckType[kOutputSlot]->Position() > 1)
    main->UDDeckType[kOutputSlot]->UserClick(toolkit::UDButton::Down);
  main->BTLoadDeck->UserClick();
  const datafiles::PcPortEntry& e = datafiles::PcPorts.PcPortTable[kOutputSlot];
  return logging && kvlink::IsPortOpen(kOutputSlot) &&
         kvlink::PortSlots[kOutputSlot].lineSettings.baud == 1200 &&
         e.portFunction == datafiles::kPortLoggerOutput && e.sourceUnit == 1 &&
         e.sourceChannel == 1;
}

// The time from the start of one 5 ms timer event to the start of the next: what the
// loop leaves between them, whatever held it (a handler of any timer, a port's drain,
// the machine). The main thread's account in the scheduler, read at each tick, splits
// each gap into the time it ran, the time it waited, ready, for a processor, and the
// rest: asleep, in the loop's wait for the next tick or in a call that blocks, or held
// up by the machine (a virtual processor the host took away; from inside, the two look
// the same). The program's hold of the loop in a gap, the figure judged, is the time
// it ran and the time its PC output writes slept: a write that waits for room at 1200
// baud sleeps, it does not run. The gaps' wall time and their waits are the machine's,
// printed beside. The PC output is the program's own PassToPcPorts, connected here in
// place of the application's connection of it, and timed.
class TickGaps {
 public:
  explicit TickGaps(toolkit::Timer* timer) {
    timer->OnTimer = [this, handler = timer->OnTimer](toolkit::Control* sender) {
      const auto now = Clock::now();
      const bench::SchedStat::Times times = ReadTimes();
      if (measuring_ && started_) Add(now - last_, times);
      last_ = now;
      lastTimes_ = times;
      outputSleptNs_ = 0;
      started_ = true;
      handler(sender);
    };
    monitor::SetChannelOutput([this](const monitor::ArchiveHeader& h, const uint8_t* data) {
      const auto start = Clock::now();
      const bench::SchedStat::Times before = ReadTimes();
      datafiles::PassToPcPorts(h, data);
      const bench::SchedStat::Times after = ReadTimes();
      outputSleptNs_ += SleptNs(Clock::now() - start, before, after);
    });
  }
  void Start() { measuring_ = true; }
  void Stop() { measuring_ = false; }
  // False when the thread's account could not be read at some point.
  bool AccountRead() const { return !unread_; }
  std::string Fields() const {
    char text[512];
    std::snprintf(text, sizeof text,
                  "gaps=%llu gap_p50_ms=%.2f gap_p99_ms=%.2f gap_max_ms=%.2f "
                  "gap_max_ran_ms=%.2f gap_max_waited_ms=%.2f held_p50_ms=%.3f "
                  "held_p99_ms=%.3f held_max_ms=%.3f held_max_output_slept_ms=%.3f",
                  static_cast<unsigned long long>(gaps_.Count()), gaps_.Quantile(0.50) / 1e6,
                  gaps_.Quantile(0.99) / 1e6, gaps_.MaxNs() / 1e6, longestRanNs_ / 1e6,
                  longestWaitedNs_ / 1e6, held_.Quantile(0.50) / 1e6, held_.Quantile(0.99) / 1e6,
                  held_.MaxNs() / 1e6, mostHeldOutputNs_ / 1e6);
    return text;
  }

 private:
  using Clock = bench::TickTimes::Clock;

  bench::SchedStat::Times ReadTimes() {
    bench::SchedStat::Times t;
    if (!sched_.Read(t)) unread_ = true;
    return t;
  }
  // Of `wall`, the time the thread neither ran nor waited for a processor. The clocks
  // are read a moment apart: a stretch all running or waiting may come out a little
  // below zero.
  static double SleptNs(Clock::duration wall, const bench::SchedStat::Times& from,
                        const bench::SchedStat::Times& to) {
    const double ns = std::chrono::duration<double, std::nano>(wall).count() -
                      static_cast<double>(to.ranNs - from.ranNs) -
                      static_cast<double>(to.waitedNs - from.waitedNs);
    return std::max(0.0, ns);
  }
  void Add(Clock::duration wall, const bench::SchedStat::Times& times) {
    const double wallNs = std::chrono::duration<double, std::nano>(wall).count();
    const auto ran = static_cast<double>(times.ranNs - lastTimes_.ranNs);
    const double heldNs = ran + outputSleptNs_;
    if (wallNs > gaps_.MaxNs()) {
      longestRanNs_ = ran;
      longestWaitedNs_ = static_cast<double>(times.waitedNs - lastTimes_.waitedNs);
    }
    if (heldNs > held_.MaxNs()) mostHeldOutputNs_ = outputSleptNs_;
    gaps_.Add(wall);
    held_.Add(std::chrono::nanoseconds(static_cast<int64_t>(heldNs)));
  }

  bool measuring_ = false;
  bool started_ = false;
  bool unread_ = false;
  bench::SchedStat sched_;  // made here, on the thread that runs the loop
  Clock::time_point last_;
  bench::SchedStat::Times lastTimes_;
  double outputSleptNs_ = 0;     // in the gap so far
  bench::TickTimes gaps_;        // wall time: the gaps the machine saw
  bench::TickTimes held_;        // the program's hold of the loop, gap by gap
  double longestRanNs_ = 0;      // of the longest gap, running
  double longestWaitedNs_ = 0;   // of the longest gap, waiting for a processor
  double mostHeldOutputNs_ = 0;  // of the longest hold, the output's writes asleep
};

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc == 3 || argc == 4 ? bench::SecondsArg(2, argv) : 0;
  const bool output = argc == 3;
  const char* com1 = std::getenv("KVHOST_COM1");
  if (seconds == 0 || (argc == 4 && std::strcmp(argv[3], "--no-output") != 0) || com1 == nullptr ||
      com1[0] == '\0') {
    std::fputs("usage: KVHOST_COM1=LINK bench_pc_output SECONDS ARCHIVE [--no-output]\n", stderr);
    return 2;
  }
  testsupport::Pty deck;  // the far end of COM2, never read until the end
  deck.HoldSlave();
  testsupport::ComMapping com2(kOutputCom, deck.SlavePath());
  qtview::QtApplication application(argc, argv);
  bench::CpuReport report;
  int rc = 0;
  std::string result;
  {
    bench::UnattendedProgram program(argv[2]);
    forms::TForm1* main = program.Main("bench_pc_output");
    if (main == nullptr) return 1;
    QTimer::singleShot((seconds + 120) * 1000, [&rc] {
      rc = 1;
      QCoreApplication::exit(1);
    });
    bool ready = false;
    toolkit::Dispatch([main, output, &ready] { ready = SetUp(main, output); });
    if (!ready) {
      std::fputs("bench_pc_output: the ports, the row or the archive did not come up\n", stderr);
      return 1;
    }
    const auto& unit1 = monitor::DataPackets.UnitPackets[1];
    bench::TimerTicks ticks(main->Timer10ms);
    TickGaps gaps(main->Timer10ms);

    // 0: waiting for the first record; 1: measuring; 2: running on until it is quiet.
    int phase = 0;
    QElapsedTimer clock, quiet;
    clock.start();
    quiet.start();
    uint32_t firstRecords = 0, lastRecords = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (unit1 != lastRecords) quiet.restart();
      lastRecords = unit1;
      if (phase == 0 && unit1 > 0) {
        phase = 1;
        firstRecords = unit1;
        report.Start();
        ticks.Start();
        gaps.Start();
        clock.restart();
      } else if (phase == 1 && clock.elapsed() >= seconds * 1000) {
        report.Stop();
        ticks.Stop();
        gaps.Stop();
        result = "records=" + std::to_string(unit1 - firstRecords);
        phase = 2;
      } else if (phase == 2 && quiet.elapsed() > 2000) {
        QCoreApplication::exit(0);
      }
    });
    poll.start(10);
    QApplication::exec();
    toolkit::Dispatch([main] { main->BTStopRecord->UserClick(); });
    const uint64_t dropped = kvlink::PortDroppedBytes(kOutputSlot);
    const size_t written = deck.ReadAvailable().size();
    result += " records_total=" + std::to_string(unit1) +
              " unit1_gaps=" + std::to_string(monitor::DataPackets.UnitGaps[1]) +
              " written_bytes=" + std::to_string(written) +
              " dropped_bytes=" + std::to_string(dropped) + " logger_overrun_bytes=" +
              std::to_string(kvlink::PortSlots[kvlink::kLoggerSlot].port.OverrunBytes()) + " " +
              gaps.Fields() + " " + ticks.Fields() +
              " boxes=" + std::to_string(program.dialogs.boxes);
    if (phase != 2) rc = 1;
    if (!gaps.AccountRead()) {
      std::fputs("bench_pc_output: the main thread's /proc/thread-self/schedstat did not read\n",
                 stderr);
      rc = 1;
    }
  }
  report.Print(result);
  return rc;
}
