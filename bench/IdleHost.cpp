// The program as main.cpp starts it, with the logger port chosen as a person chooses it
// (COM1, from $KVHOST_COM1), left running for SECONDS seconds: with the logger silent,
// or streaming (kvlogger-sim --data-interval-ms N).
//   KVHOST_COM1=/tmp/link QT_QPA_PLATFORM=offscreen bench_idle_host SECONDS
//       [--stream [--raw] [--115200]]
// Besides the CPU figures it prints the 5 ms ticks that ran and the packets the receive
// step counted. With --stream it also checks the data packets one by one: how many it
// saw and how many sequence gaps they showed (a packet lost between the device and the
// receive step shows as a gap), and times the 5 ms handler with the view's refresh of
// the memos at the event's end (tick_p50_us, tick_p99_us, tick_max_us), and with --raw
// --115200 also each tick's processor time (tick_cpu_...: the program's own time in a
// tick, whatever else shares the processor). That check wraps the 5 ms handler, so
// it is left out of the idle figure: there the ticks are the program's own count of its
// loops, taken once a second. --raw shows the logger's bytes in the raw display as a
// person asks for it (the Real Time Data page, 'Raw Logger Data', "Display Data");
// --115200 opens COM1 at 115200 baud rather than 9600.
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CpuReport.h"
#include "TimerTicks.h"
#include "app/Application.h"
#include "app/MainLoop.h"
#include "forms/Forms.h"
#include "link/LinkStatistics.h"
#include "link/PortSlots.h"
#include "link/ReceiveStep.h"
#include "link/SerialFormats.h"
#include "monitor/RawDisplay.h"
#include "qtview/QtApplication.h"
#include "qtview/Session.h"
#include "toolkit/Toolkit.h"

namespace {

struct Options {
  bool stream = false;
  bool raw = false;
  bool fast = false;
};

// Every argument after SECONDS is one of the switches; --raw and --115200 go with
// --stream.
bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--stream") == 0)
      o.stream = true;
    else if (std::strcmp(argv[i], "--raw") == 0)
      o.raw = true;
    else if (std::strcmp(argv[i], "--115200") == 0)
      o.fast = true;
    else
      return false;
  }
  return o.stream || (!o.raw && !o.fast);
}

// The raw display on, showing the logger's bytes, as a person turns it on: the page
// first, since choosing a page stops the display.
bool ShowRawLoggerBytes(forms::TForm1* main, qtview::View& view) {
  main->MenuAdvanced->UserClick();
  const std::vector<toolkit::TabSheet*> pages = main->Tabs->Pages();
  const auto at = std::find(pages.begin(), pages.end(), main->TSRealTime);
  if (at == pages.end()) return false;
  main->Tabs->UserChoosePage(static_cast<int>(at - pages.begin()));
  main->RawSourceCB->UserChoose(monitor::kSourceLogger);
  main->BTDisplayRaw->UserClick();
  QWidget* memo = view.WidgetOf(main->Memo1);
  return monitor::RawDisplay.RawDisplayOn != 0 && memo != nullptr && memo->isVisible();
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = bench::SecondsArg(argc, argv);
  const char* com1 = std::getenv("KVHOST_COM1");
  Options options;
  if (seconds == 0 || !ParseOptions(argc, argv, options) || com1 == nullptr || com1[0] == '\0') {
    std::fputs("usage: KVHOST_COM1=DEVICE bench_idle_host SECONDS [--stream [--raw] [--115200]]\n",
               stderr);
    return 2;
  }
  qtview::QtApplication application(argc, argv);
  bench::CpuReport report;
  long ticks = 0;
  bool portOpen = false;
  bool rawShown = false;
  uint32_t inputBytes = 0;
  uint32_t packets = 0;
  long dataPackets = 0;
  long dataGaps = 0;
  int lastSequence = -1;
  uint32_t lastCount = 0;
  std::string tickFields;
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
    toolkit::Dispatch([main, &options] {
      if (options.fast) main->LoggerSetupCB->UserChoose(kvlink::kFormat115200);
      main->LoggerPortCB->UserChoose(1);
    });
    portOpen = kvlink::IsPortOpen(kvlink::kLoggerSlot);
    if (portOpen && options.raw)
      toolkit::Dispatch([&] { rawShown = ShowRawLoggerBytes(main, session.GetView()); });
    std::unique_ptr<bench::TimerTicks> timed;
    if (portOpen && options.stream) {
      // A tick hands on at most one packet; a data packet is told by the sequence in
      // its store changing. Looked at after the handler, outside its time.
      timed = std::make_unique<bench::TimerTicks>(main->Timer10ms, [&] {
        const uint32_t count = kvlink::Link.LinkStatistics.PacketCount;
        const auto& data = kvlink::Receive.ReceivedDataPacket;
        if (count == lastCount) return;
        lastCount = count;
        if (data[0] != kvlink::kDataPacket || data[5] == lastSequence) return;
        if (lastSequence >= 0 && data[5] != ((lastSequence + 1) & 0xFF)) ++dataGaps;
        lastSequence = data[5];
        ++dataPackets;
      });
      // The memos the view refreshes as the event ends are the tick's work too.
      timed->TimeWith([&session] { session.GetView().RefreshDeferred(); });
      // Only where a goal is set on it: two system calls a tick more.
      if (options.raw && options.fast) timed->CountCpu();
      lastCount = kvlink::Link.LinkStatistics.PacketCount;
    } else if (portOpen) {
      // The second's handler resets the program's count of its 5 ms loops.
      toolkit::Timer* second = main->Timer1000ms;
      second->OnTimer = [handler = second->OnTimer, &ticks](toolkit::Control* sender) {
        ticks += app::MainLoop.LoopsThisSecond;
        handler(sender);
      };
    }
    if (portOpen && (rawShown || !options.raw)) {
      report.RunFor(seconds, [&timed](bool start) {
        if (timed && start) timed->Start();
        if (timed && !start) timed->Stop();
      });
      QApplication::exec();
    }
    if (timed) tickFields = timed->Fields();
    inputBytes = kvlink::Link.LinkStatistics.TotalInputBytes;  // before the reset below
    packets = kvlink::Link.LinkStatistics.PacketCount;
    app::StopApplication();
  }
  if (!portOpen) {
    std::fprintf(stderr, "bench_idle_host: COM1 (%s) did not open\n", com1);
    return 1;
  }
  if (options.raw && !rawShown) {
    std::fputs("bench_idle_host: the raw display did not come up\n", stderr);
    return 1;
  }
  // With --stream the ticks are those timed, over the measured time.
  std::string fields = (options.stream ? tickFields : "ticks=" + std::to_string(ticks)) +
                       " input_bytes=" + std::to_string(inputBytes) +
                       " packets=" + std::to_string(packets);
  if (options.stream)
    fields +=
        " data_packets=" + std::to_string(dataPackets) + " data_gaps=" + std::to_string(dataGaps);
  report.Print(fields);
  return 0;
}
