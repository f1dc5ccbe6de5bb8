// The baseline of the idle cost: a Qt program with one small window and one precise
// 5 ms timer that does nothing, for SECONDS seconds; connected directly, as the view
// connects the program's timers. --queued connects it queued, as the view once did (so
// that a timer ticked again inside a box), to show what that costs.
//   bench_bare_qt_timer SECONDS [--queued]
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <string>

#include "CpuReport.h"

int main(int argc, char** argv) {
  const int seconds = bench::SecondsArg(argc, argv);
  const bool queued = argc == 3 && std::strcmp(argv[2], "--queued") == 0;
  if (seconds == 0 || argc > 3 || (argc == 3 && !queued)) {
    std::fputs("usage: bench_bare_qt_timer SECONDS [--queued]\n", stderr);
    return 2;
  }
  QApplication application(argc, argv);
  QLabel window(QStringLiteral("idle"));
  window.resize(160, 60);
  window.show();

  long ticks = 0;
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  timer.setInterval(5);
  QObject::connect(
      &timer, &QTimer::timeout, &timer, [&ticks] { ++ticks; },
      queued ? Qt::QueuedConnection : Qt::AutoConnection);
  timer.start();

  bench::CpuReport report;
  report.RunFor(seconds);
  QApplication::exec();
  report.Print("ticks=" + std::to_string(ticks));
  return 0;
}
