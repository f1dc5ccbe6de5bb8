// The program as main.cpp starts it, with the logger port chosen as a person chooses
// it (COM1, from $KVHOST_COM1), left running for SECONDS seconds with the logger silent.
//   KVHOST_COM1=/tmp/link QT_QPA_PLATFORM=offscreen bench_idle_host SECONDS
#include <QApplication>
#include <QTimer>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CpuReport.h"
#include "app/Application.h"
#include "forms/Forms.h"
#include "link/LinkStatistics.h"
#include "link/PortSlots.h"
#include "qtview/Session.h"
#include "toolkit/Toolkit.h"

int main(int argc, char** argv) {
  const int seconds = bench::SecondsArg(argc, argv);
  const char* com1 = std::getenv("KVHOST_COM1");
  if (seconds == 0 || argc != 2 || com1 == nullptr || com1[0] == '\0') {
    std::fputs("usage: KVHOST_COM1=DEVICE bench_idle_host SECONDS\n", stderr);
    return 2;
  }
  QApplication application(argc, argv);
  bench::CpuReport report;
  long ticks = 0;
  bool portOpen = false;
  uint32_t inputBytes = 0;
  {
    qtview::Session session;
    app::StartApplication();
    forms::TForm1* main = forms::Form1;
    if (main == nullptr || toolkit::Terminated()) {
      std::fputs("bench_idle_host: the program did not start\n", stderr);
      return 1;
    }
    // Armed first: a failed open shows a box, and nobody is there to close it.
    QTimer::singleShot((seconds + 10) * 1000, [] { QCoreApplication::exit(1); });
    toolkit::Dispatch([main] { main->LoggerPortCB->UserChoose(1); });
    portOpen = kvlink::IsPortOpen(kvlink::kLoggerSlot);
    if (portOpen) {
      // Counts the 5 ms events, to show that the timer ran at its rate.
      toolkit::Timer* timer = main->Timer10ms;
      timer->OnTimer = [handler = timer->OnTimer, &ticks](toolkit::Control* sender) {
        ++ticks;
        handler(sender);
      };
      report.RunFor(seconds);
      QApplication::exec();
    }
    inputBytes = kvlink::Link.LinkStatistics.TotalInputBytes;  // before the reset below
    app::StopApplication();
  }
  if (!portOpen) {
    std::fprintf(stderr, "bench_idle_host: COM1 (%s) did not open\n", com1);
    return 1;
  }
  report.Print("ticks=" + std::to_string(ticks) + " input_bytes=" + std::to_string(inputBytes));
  return 0;
}
