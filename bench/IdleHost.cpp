// The program as main.cpp starts it, with the logger port chosen as a person chooses
// it (COM1, from $KVHOST_COM1), left running for SECONDS seconds: with the logger
// silent, or streaming (kvlogger-sim --data-interval-ms N).
//   KVHOST_COM1=/tmp/link QT_QPA_PLATFORM=offscreen bench_idle_host SECONDS [--stream]
// Besides the CPU figures it prints the 5 ms ticks that ran and the packets the receive
// step counted. With --stream it also checks the data packets one by one: how many it
// saw and how many sequence gaps they showed (a packet lost between the device and the
// receive step shows as a gap). That check wraps the 5 ms handler, so it is left out of
// the idle figure: there the ticks are the program's own count of its loops, taken
// once a second.
#include <QTimer>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CpuReport.h"
#include "app/Application.h"
#include "app/MainLoop.h"
#include "forms/Forms.h"
#include "link/LinkStatistics.h"
#include "link/PortSlots.h"
#include "link/ReceiveStep.h"
#include "qtview/QtApplication.h"
#include "qtview/Session.h"
#include "toolkit/Toolkit.h"

int main(int argc, char** argv) {
  const int seconds = bench::SecondsArg(argc, argv);
  const char* com1 = std::getenv("KVHOST_COM1");
  const bool stream = argc == 3 && std::strcmp(argv[2], "--stream") == 0;
  if (seconds == 0 || (argc != 2 && !stream) || com1 == nullptr || com1[0] == '\0') {
    std::fputs("usage: KVHOST_COM1=DEVICE bench_idle_host SECONDS [--stream]\n", stderr);
    return 2;
  }
  qtview::QtApplication application(argc, argv);
  bench::CpuReport report;
  long ticks = 0;
  bool portOpen = false;
  uint32_t inputBytes = 0;
  uint32_t packets = 0;
  long dataPackets = 0;
  long dataGaps = 0;
  int lastSequence = -1;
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
    if (portOpen && stream) {
      toolkit::Timer* timer = main->Timer10ms;
      // A tick hands on at most one packet; a data packet is told by the sequence in
      // its store changing.
      timer->OnTimer = [handler = timer->OnTimer, &ticks, &dataPackets, &dataGaps,
                        &lastSequence](toolkit::Control* sender) {
        ++ticks;
        const uint32_t before = kvlink::Link.LinkStatistics.PacketCount;
        handler(sender);
        const auto& data = kvlink::Receive.ReceivedDataPacket;
        if (kvlink::Link.LinkStatistics.PacketCount == before || data[0] != kvlink::kDataPacket ||
            data[5] == lastSequence)
          return;
        if (lastSequence >= 0 && data[5] != ((lastSequence + 1) & 0xFF)) ++dataGaps;
        lastSequence = data[5];
        ++dataPackets;
      };
    } else if (portOpen) {
      // The second's handler resets the program's count of its 5 ms loops.
      toolkit::Timer* second = main->Timer1000ms;
      second->OnTimer = [handler = second->OnTimer, &ticks](toolkit::Control* sender) {
        ticks += app::MainLoop.LoopsThisSecond;
        handler(sender);
      };
    }
    if (portOpen) {
      report.RunFor(seconds);
      QApplication::exec();
    }
    inputBytes = kvlink::Link.LinkStatistics.TotalInputBytes;  // before the reset below
    packets = kvlink::Link.LinkStatistics.PacketCount;
    app::StopApplication();
  }
  if (!portOpen) {
    std::fprintf(stderr, "bench_idle_host: COM1 (%s) did not open\n", com1);
    return 1;
  }
  std::string fields = "ticks=" + std::to_string(ticks) +
                       " input_bytes=" + std::to_string(inputBytes) +
                       " packets=" + std::to_string(packets);
  if (stream)
    fields +=
        " data_packets=" + std::to_string(dataPackets) + " data_gaps=" + std::to_string(dataGaps);
  report.Print(fields);
  return 0;
}
