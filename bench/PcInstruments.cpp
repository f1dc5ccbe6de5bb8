// Eight instruments on eight ptys, for the PC-Logger's input ports: each writes lines
// of text to its pty (linked as PREFIX1..PREFIX8) for SECONDS seconds, starting
// DELAY ms after the links are made, and keeps a copy of every byte it wrote in
// OUTDIR/port1.sent..port8.sent for the check.
//   bench_pc_instruments PREFIX OUTDIR SECONDS [--delay-ms N] [--lines]
// By default every port writes at the full rate of a 115200 baud 8N1 line (11520
// bytes a second, lines of 60 to 100 bytes); --lines gives each port a typical
// instrument of its own instead (table below). At the end it prints the bytes each
// port wrote and the share of the eight lines' full rate that makes.
#include <signal.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/Pty.h"

namespace {

constexpr int kPorts = 8;
constexpr double kLineBytesPerSecond = 115200.0 / 10;  // start, 8 data and a stop bit

// A typical instrument: `lines` lines of about `bytes` bytes each, `hz` times a second.
struct Instrument {
  const char* name;
  double hz;
  int lines;
  int bytes;
};
constexpr Instrument kTypical[kPorts] = {
    {"CTD", 24, 1, 44}, {"GPS", 1, 6, 70}, {"GYRO", 10, 1, 70}, {"FLUOR", 2, 1, 120},
    {"ECHO", 5, 1, 80}, {"MET", 1, 1, 60}, {"MRU", 20, 1, 30},  {"TSG", 8, 1, 100},
};

// "$NAME,SEQ,PAYLOAD*CS\r\n" of `length` bytes (at least 20), its checksum the XOR of
// the characters between '$' and '*', as NMEA-style instruments send them.
std::string Line(const char* name, unsigned sequence, int length) {
  char head[48];
  const int h = std::snprintf(head, sizeof head, "$%s,%06u,", name, sequence % 1000000);
  std::string line(head, static_cast<size_t>(h));
  const int payload = std::max(0, length - h - 5);
  for (int i = 0; i < payload; ++i)
    line += static_cast<char>(i % 10 == 9 ? ',' : '0' + (sequence + static_cast<unsigned>(i)) % 10);
  unsigned sum = 0;
  for (size_t i = 1; i < line.size(); ++i) sum ^= static_cast<unsigned char>(line[i]);
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", sum & 0xFF);
  return line + tail;
}

struct Port {
  std::unique_ptr<testsupport::Pty> pty;
  std::ofstream copy;
  unsigned sequence = 0;
  double written = 0;
  double dueNs = 0;  // --lines: when the next burst is due
};

volatile sig_atomic_t gStop = 0;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fputs("usage: bench_pc_instruments PREFIX OUTDIR SECONDS [--delay-ms N] [--lines]\n",
               stderr);
    return 2;
  }
  const std::string prefix = argv[1], folder = argv[2];
  const int seconds = std::atoi(argv[3]);
  int delayMs = 0;
  bool typical = false;
  for (int i = 4; i < argc; ++i) {
    if (std::strcmp(argv[i], "--delay-ms") == 0 && i + 1 < argc) {
      delayMs = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--lines") == 0) {
      typical = true;
    } else {
      std::fprintf(stderr, "bench_pc_instruments: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  if (seconds <= 0) return 2;
  signal(SIGTERM, [](int) { gStop = 1; });
  signal(SIGINT, [](int) { gStop = 1; });

  std::vector<Port> ports(kPorts);
  for (int k = 0; k < kPorts; ++k) {
    ports[k].pty = std::make_unique<testsupport::Pty>();
    // Raw from the start, and no EIO on the master while the program reopens the slave.
    ports[k].pty->HoldSlave();
    ports[k].pty->LinkAs(prefix + std::to_string(k + 1));
    ports[k].copy.open(folder + "/port" + std::to_string(k + 1) + ".sent", std::ios::binary);
  }
  std::printf("ready\n");
  std::fflush(stdout);

  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now() + std::chrono::milliseconds(delayMs);
  while (Clock::now() < start && !gStop) {
    timespec t{0, 1000000};
    nanosleep(&t, nullptr);
  }
  const double endNs = seconds * 1e9;
  double nowNs = 0;
  while (!gStop && nowNs < endNs) {
    nowNs = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    for (int k = 0; k < kPorts; ++k) {
      Port& p = ports[k];
      std::string out;
      if (typical) {
        const Instrument& in = kTypical[k];
        while (p.dueNs <= nowNs && p.dueNs < endNs) {
          for (int l = 0; l < in.lines; ++l, ++p.sequence)
            out += Line(in.name, p.sequence, in.bytes + static_cast<int>(p.sequence % 7));
          p.dueNs += 1e9 / in.hz;
        }
      } else {
        const double budget = std::min(nowNs, endNs) * 1e-9 * kLineBytesPerSecond;
        char name[8];
        std::snprintf(name, sizeof name, "PCI%d", k + 1);
        for (;;) {
          std::string line = Line(name, p.sequence, 60 + static_cast<int>(p.sequence * 7 % 41));
          if (p.written + static_cast<double>(out.size() + line.size()) > budget) break;
          out += line;
          ++p.sequence;
        }
      }
      if (out.empty()) continue;
      p.pty->Write(out.data(), out.size());
      p.copy.write(out.data(), static_cast<std::streamsize>(out.size()));
      p.written += static_cast<double>(out.size());
    }
    timespec t{0, 1000000};
    nanosleep(&t, nullptr);
  }
  const double wallS = std::chrono::duration<double>(Clock::now() - start).count();
  double total = 0;
  std::string fields;
  for (int k = 0; k < kPorts; ++k) {
    ports[k].copy.close();
    total += ports[k].written;
    fields +=
        " port" + std::to_string(k + 1) + "=" + std::to_string(static_cast<long>(ports[k].written));
  }
  std::printf("written_bytes=%ld%s bytes_per_second=%.0f of_line_rate=%.3f seconds=%.2f\n",
              static_cast<long>(total), fields.c_str(), total / seconds,
              total / seconds / (kPorts * kLineBytesPerSecond), wallS);
  std::fflush(stdout);
  // The links and ptys stay until the program has read everything: until SIGTERM.
  while (!gStop) {
    timespec t{0, 50000000};
    nanosleep(&t, nullptr);
  }
  return 0;
}
