// The program as main.cpp starts it, with the logger port chosen as a person chooses
// it (COM1, from $KVHOST_COM1), left running for SECONDS seconds: with the logger
// silent, or streaming (kvlogger-sim --data-interval-ms N).
//   KVHOST_COM1=/tmp/link QT_QPA_PLATFORM=offscreen bench_idle_host SECONDS
// Besides the CPU figures it prints the packets the receive step counted and, for the
// data packets, how many it saw and how many sequence gaps they showed (a packet lost
// between the device and the receive step shows as a gap).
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
#include "link/ReceiveStep.h"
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
    if (portOpen) {
      // Counts the 5 ms events, to show that the timer ran at its rate.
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
  report.Print("ticks=" + std::to_string(ticks) + " input_bytes=" + std::to_string(inputBytes) +
               " packets=" + std::to_string(packets) + " data_packets=" +
               std::to_string(dataPackets) + " data_gaps=" + std::to_string(dataGaps));
  return 0;
}
