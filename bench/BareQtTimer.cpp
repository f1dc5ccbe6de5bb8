// The baseline of the idle cost: a Qt program with one small window and one precise
// 5 ms timer that does nothing, for SECONDS seconds; connected directly, as the view
// connects the program's timers. --queued connects it queued, as the view once did (so
// that a timer ticked again inside a box), to show what that costs; --watch adds what
// the view adds for an open, silent logger port: a read notifier on a pty slave (raw,
// non-blocking) whose master the program holds and never writes; --clock has the window
// show the time as the program's host clock does, its text set when the shown second
// changes (the timer reads the clock at each tick), so that the figure holds the
// repaint a second that any program showing a clock pays.
//   bench_bare_qt_timer SECONDS [--queued] [--watch] [--clock]
#include <fcntl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "CpuReport.h"

namespace {

// A silent pty pair: the master, and the slave opened raw and non-blocking as the
// program opens a port (silent, so VMIN changes nothing).
struct SilentPty {
  int master = -1;
  int slave = -1;
  bool Open() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return false;
    const char* name = ::ptsname(master);
    if (name == nullptr) return false;
    slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave < 0) return false;
    termios t{};
    if (::tcgetattr(slave, &t) != 0) return false;
    ::cfmakeraw(&t);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return ::tcsetattr(slave, TCSANOW, &t) == 0;
  }
  ~SilentPty() {
    if (slave >= 0) ::close(slave);
    if (master >= 0) ::close(master);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int seconds = bench::SecondsArg(argc, argv);
  bool queued = false;
  bool watch = false;
  bool clock = false;
  bool usage = seconds == 0;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--queued") == 0) {
      queued = true;
    } else if (std::strcmp(argv[i], "--watch") == 0) {
      watch = true;
    } else if (std::strcmp(argv[i], "--clock") == 0) {
      clock = true;
    } else {
      usage = true;
    }
  }
  if (usage) {
    std::fputs("usage: bench_bare_qt_timer SECONDS [--queued] [--watch] [--clock]\n", stderr);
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
  time_t shown = 0;
  QObject::connect(
      &timer, &QTimer::timeout, &timer,
      [&ticks, &window, &shown, clock] {
        ++ticks;
        if (!clock) return;
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        if (now.tv_sec == shown) return;
        shown = now.tv_sec;
        tm t{};
        ::localtime_r(&now.tv_sec, &t);
        char text[32];
        std::snprintf(text, sizeof text, "%02d/%02d/%02d  %02d:%02d:%02d", t.tm_mon + 1, t.tm_mday,
                      t.tm_year % 100, t.tm_hour, t.tm_min, t.tm_sec);
        window.setText(QString::fromLatin1(text));
      },
      queued ? Qt::QueuedConnection : Qt::AutoConnection);
  timer.start();

  SilentPty pty;
  std::unique_ptr<QSocketNotifier> notifier;
  long wakes = 0;
  if (watch) {
    if (!pty.Open()) {
      std::perror("bench_bare_qt_timer: pty");
      return 1;
    }
    notifier = std::make_unique<QSocketNotifier>(pty.slave, QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                     [&wakes] { ++wakes; });
  }

  bench::CpuReport report;
  report.RunFor(seconds);
  QApplication::exec();
  std::string extra = "ticks=" + std::to_string(ticks);
  if (watch) extra += " watch_wakes=" + std::to_string(wakes);
  report.Print(extra);
  return 0;
}
