// The data road under load: the program as main.cpp runs it records a continuous
// archive of a 115200 baud stream while a "Mux ID Error" box stays open for SECONDS
// seconds (the receive step is turned away meanwhile, and the port's drain keeps the
// bytes). After the box closes it runs until the backlog has drained (bounded), then
// prints what it took and how long the drain was.
//   KVHOST_COM1=LINK QT_QPA_PLATFORM=offscreen bench_data_road SECONDS ARCHIVE
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CpuReport.h"
#include "app/Application.h"
#include "datafiles/Recording.h"
#include "forms/Forms.h"
#include "link/LinkStatistics.h"
#include "link/PortSlots.h"
#include "link/ReceiveStep.h"
#include "link/SerialFormats.h"
#include "monitor/DataPackets.h"
#include "qtview/QtApplication.h"
#include "qtview/Session.h"
#include "toolkit/Toolkit.h"

namespace {

// Chooses the archive, holds the first "Mux ID Error" box open in a modal loop of its
// own, and answers every other box at once.
class BenchDialogs : public toolkit::Dialogs {
 public:
  BenchDialogs(std::string archive, int seconds)
      : archive_(std::move(archive)), ms_(seconds * 1000) {}
  toolkit::Answer MessageBox(const std::string& text, const std::string& caption, toolkit::Buttons,
                             toolkit::Icon) override {
    if (caption == "Mux ID Error" && !held_) {
      held_ = true;
      QEventLoop loop;
      QTimer::singleShot(ms_, &loop, &QEventLoop::quit);
      loop.exec();
      closed_.start();
    } else {
      std::fprintf(stderr, "box: %s: %s\n", caption.c_str(), text.c_str());
    }
    return toolkit::Answer::OK;
  }
  void Beep(toolkit::BeepKind) override {}
  std::optional<std::string> ChooseFile(const toolkit::FileDialogRequest&) override {
    return archive_;
  }
  bool Closed() const { return closed_.isValid(); }
  qint64 SinceClosedMs() const { return closed_.elapsed(); }

 private:
  std::string archive_;
  int ms_;
  bool held_ = false;
  QElapsedTimer closed_;
};

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc == 3 ? bench::SecondsArg(2, argv) : 0;
  const char* com1 = std::getenv("KVHOST_COM1");
  if (seconds == 0 || com1 == nullptr || com1[0] == '\0') {
    std::fputs("usage: KVHOST_COM1=DEVICE bench_data_road SECONDS ARCHIVE\n", stderr);
    return 2;
  }
  qtview::QtApplication application(argc, argv);
  BenchDialogs dialogs(argv[2], seconds);
  int rc = 0;
  {
    qtview::Session session;
    toolkit::SetDialogs(&dialogs);
    app::StartApplication();
    forms::TForm1* main = forms::Form1;
    QTimer::singleShot((seconds + 150) * 1000, [&rc] {
      rc = 1;
      QCoreApplication::exit(1);
    });
    toolkit::Dispatch([main] {
      main->LoggerPortCB->UserChoose(1);
      main->LoggerSetupCB->UserChoose(kvlink::kFormat115200);
      main->BTRecordArchive->UserClick();
    });
    if (!kvlink::IsPortOpen(kvlink::kLoggerSlot) ||
        datafiles::Recording.CurrentRecordingType != datafiles::kRecordingContinuous) {
      std::fputs("bench_data_road: the port or the archive did not open\n", stderr);
      return 1;
    }
    // Drained: the box closed, nothing new for two seconds and nothing waiting.
    uint32_t lastPackets = 0;
    QElapsedTimer quiet;
    quiet.start();
    qint64 drainMs = -1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      const uint32_t packets = kvlink::Link.LinkStatistics.PacketCount;
      if (packets != lastPackets) {
        lastPackets = packets;
        quiet.restart();
        if (dialogs.Closed()) drainMs = dialogs.SinceClosedMs();
      }
      if (dialogs.Closed() && quiet.elapsed() > 2000 && kvlink::Receive.ReceiveFill == 0)
        QCoreApplication::exit(0);
    });
    poll.start(20);
    QApplication::exec();
    const auto& unit = monitor::DataPackets;
    std::printf("records_kept=%lld units=%u,%u,%u,%u gaps=%u drain_ms=%lld overrun_bytes=%llu\n",
                static_cast<long long>(datafiles::Recording.RecordedBytes / 132),
                unit.UnitPackets[1], unit.UnitPackets[2], unit.UnitPackets[3], unit.UnitPackets[4],
                kvlink::Link.LinkStatistics.ModErrors, static_cast<long long>(drainMs),
                static_cast<unsigned long long>(
                    kvlink::PortSlots[kvlink::kLoggerSlot].port.OverrunBytes()));
    std::fflush(stdout);
    toolkit::SetDialogs(nullptr);
    app::StopApplication();
  }
  return rc;
}
