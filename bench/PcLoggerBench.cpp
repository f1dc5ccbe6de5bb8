// The PC-Logger under load: the program as main.cpp runs it, its eight PC ports set
// up as a person sets them on the PC-Logger page (COM1..COM8 as 'Meter Input' at
// 115200, "Load New Setup", the rate up to 20 Hz) and a continuous archive recording
// the PC-built records. Once the first record with data is handed over it measures
// SECONDS seconds (the 5 ms timer event's handler, CPU against wall time), then runs
// on until no record has come for two seconds (the instruments stopped and every byte
// the ports took was handed on), stops the recording and prints what it saw.
//   KVHOST_COM1..8=DEVICES QT_QPA_PLATFORM=offscreen bench_pc_logger SECONDS ARCHIVE
// For the idle figures of the same run: the program started, nothing chosen, measured
// SECONDS seconds from WAIT_MS after its event loop's first turn.
//   QT_QPA_PLATFORM=offscreen bench_pc_logger SECONDS --idle [WAIT_MS]
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CpuReport.h"
#include "TimerTicks.h"
#include "Unattended.h"
#include "datafiles/PcLogger.h"
#include "datafiles/PcPortTable.h"
#include "datafiles/Recording.h"
#include "forms/Forms.h"
#include "link/PortSlots.h"
#include "link/SerialFormats.h"
#include "monitor/DataPackets.h"
#include "qtview/QtApplication.h"
#include "toolkit/Toolkit.h"

namespace {

constexpr int kPcPorts = 8;

// As a person sets the page: every row an input on COM k at 115200, loaded, and the
// rate stepped up with the arrow until it reads 20 Hz.
bool SetUpPcLogger(forms::TForm1* main) {
  for (int k = 1; k <= kPcPorts; ++k) {
    main->PortTypeCB[k]->UserChoose(datafiles::kPortMeterInput);
    main->DeckPortCB[k]->UserChoose(k);
    main->DeckSetupCB[k]->UserChoose(kvlink::kFormat115200);
  }
  main->BTLoadDeck->UserClick();
  for (int i = 0; i < 20 && main->UDDeckRate->Position() < 20; ++i)
    main->UDDeckRate->UserClick(toolkit::UDButton::Up);
  main->BTRecordArchive->UserClick();
  bool open = true;
  for (int k = 1; k <= kPcPorts; ++k) open = open && kvlink::IsPortOpen(k);
  return open && datafiles::PcLogger.PcLoggerInterval == 50 &&
         datafiles::Recording.CurrentRecordingType == datafiles::kRecordingContinuous;
}

size_t BufferedInPorts() {
  size_t bytes = 0;
  for (int k = 1; k <= kPcPorts; ++k) bytes += kvlink::PortSlots[k].port.Buffered();
  return bytes;
}

uint64_t OverrunInPorts() {
  uint64_t bytes = 0;
  for (int k = 1; k <= kPcPorts; ++k) bytes += kvlink::PortSlots[k].port.OverrunBytes();
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc >= 3 ? bench::SecondsArg(2, argv) : 0;
  const bool idle = argc >= 3 && std::strcmp(argv[2], "--idle") == 0;
  const int waitMs = idle && argc == 4 ? std::atoi(argv[3]) : 0;
  if (seconds == 0 || (!idle && argc != 3) || argc > 4) {
    std::fputs(
        "usage: KVHOST_COM1..8=DEVICES bench_pc_logger SECONDS ARCHIVE\n"
        "       bench_pc_logger SECONDS --idle [WAIT_MS]\n",
        stderr);
    return 2;
  }
  qtview::QtApplication application(argc, argv);
  bench::CpuReport report;
  int rc = 0;
  std::string result;
  {
    bench::UnattendedProgram program(idle ? std::string() : argv[2]);
    forms::TForm1* main = program.Main("bench_pc_logger");
    if (main == nullptr) return 1;
    QTimer::singleShot((seconds + 180) * 1000, [&rc] {
      rc = 1;
      QCoreApplication::exit(1);
    });
    if (!idle) {
      bool ready = false;
      toolkit::Dispatch([main, &ready] { ready = SetUpPcLogger(main); });
      if (!ready) {
        std::fputs("bench_pc_logger: the ports, the rate or the archive did not come up\n", stderr);
        return 1;
      }
    }
    const auto& unit1 = monitor::DataPackets.UnitPackets[1];
    uint32_t firstRecords = 0;
    size_t maxBacklog = 0;
    bench::TimerTicks ticks(
        main->Timer10ms, [&maxBacklog] { maxBacklog = std::max(maxBacklog, BufferedInPorts()); });

    // 0: waiting for the first record (or WAIT_MS); 1: measuring; 2: draining.
    int phase = 0;
    QElapsedTimer clock, quiet;  // since the phase began; since the last record
    clock.start();
    quiet.start();
    uint32_t lastRecords = 0;
    size_t backlogAtEnd = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (unit1 != lastRecords) quiet.restart();
      lastRecords = unit1;
      if (phase == 0 && (idle ? clock.elapsed() >= waitMs : unit1 > 0)) {
        phase = 1;
        firstRecords = unit1;
        report.Start();
        ticks.Start();
        clock.restart();
      } else if (phase == 1 && clock.elapsed() >= seconds * 1000) {
        report.Stop();
        ticks.Stop();
        result = "records=" + std::to_string(unit1 - firstRecords);
        if (idle) {
          QCoreApplication::exit(0);
          return;
        }
        phase = 2;
        backlogAtEnd = BufferedInPorts();
      } else if (phase == 2 && quiet.elapsed() > 2000 && BufferedInPorts() == 0) {
        QCoreApplication::exit(0);
      }
    });
    poll.start(10);
    QApplication::exec();
    if (!idle) {
      toolkit::Dispatch([main] { main->BTStopRecord->UserClick(); });
      result += " records_total=" + std::to_string(unit1) +
                " unit1_gaps=" + std::to_string(monitor::DataPackets.UnitGaps[1]) +
                " backlog_bytes_at_end=" + std::to_string(backlogAtEnd) +
                " max_backlog_bytes=" + std::to_string(maxBacklog) +
                " overrun_bytes=" + std::to_string(OverrunInPorts());
    }
    result += " " + ticks.Fields() + " boxes=" + std::to_string(program.dialogs.boxes);
  }
  report.Print(result);
  return rc;
}
