// Option-1 extraction of a 64 MiB run file of mux, archive, battery and time-stamp records
// beside `cp` of the same file in the same run, and a meter-record file of the same size
// (whose re-packer flushes after every piece). Prints the figures; goal: extraction at
// least 0.3 x the speed of cp, peak memory at most 2 x the file.
//   bench_extract [MiB]
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "datafiles/ExtractRunFile.h"
#include "monitor/StatsWindow.h"
#include "support/RunFileBuilder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

testsupport::Bytes Data(size_t n, int seed) {
  testsupport::Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 7 + static_cast<size_t>(seed));
  return b;
}

// Written a chunk at a time, so that the file is never held in memory.
class ChunkedRun {
 public:
  explicit ChunkedRun(const std::string& path) : out_(path, std::ios::binary | std::ios::trunc) {}
  testsupport::RunFileBuilder& run() { return run_; }
  size_t Size() const { return written_ + run_.bytes().size(); }
  void Spill() {
    if (run_.bytes().size() < (1 << 20)) return;
    out_.write(reinterpret_cast<const char*>(run_.bytes().data()),
               static_cast<std::streamsize>(run_.bytes().size()));
    written_ += run_.bytes().size();
    run_ = {};
  }
  ~ChunkedRun() {
    out_.write(reinterpret_cast<const char*>(run_.bytes().data()),
               static_cast<std::streamsize>(run_.bytes().size()));
  }

 private:
  std::ofstream out_;
  testsupport::RunFileBuilder run_;
  size_t written_ = 0;
};

void WriteMuxRun(const std::string& path, size_t bytes) {
  ChunkedRun file(path);
  testsupport::ArchiveFields hx;
  hx.channels[0] = Data(600, 1);
  hx.channels[8] = Data(200, 2);
  uint32_t time = 0;
  while (file.Size() < bytes) {
    for (int port = 1; port <= 4; ++port) file.run().Mux(port, time, Data(400, port));
    hx.timeStamp = static_cast<int32_t>(time);
    file.run().HxMux(hx).Battery(Data(16, 3)).TimeStamp(Data(8, 4));
    time += 25;
    file.Spill();
  }
}

void WriteMeterRun(const std::string& path, size_t bytes) {
  ChunkedRun file(path);
  uint32_t time = 0;
  uint8_t seq = 0;
  while (file.Size() < bytes) {
    file.run().ArchiveHeader(2, seq++, time);
    for (int port = 1; port <= 4; ++port) file.run().Meter(port, Data(400, port));
    file.run().AnalogMeter(Data(100, 9));
    time += 50;
    file.Spill();
  }
}

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

// Each round starts with what the rounds before wrote on the disk (not timed): else the
// writing back of their dirty pages falls into whichever round comes next, cp's or the
// extraction's, and at 512 MiB that is most of a round's time.
double Best(int rounds, const std::function<void()>& f) {
  double best = 1e9;
  for (int i = 0; i < rounds; ++i) {
    ::sync();
    const auto t = Clock::now();
    f();
    best = std::min(best, Seconds(t));
  }
  return best;
}

long PeakKiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  const size_t mib = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 64;
  char tmpl[] = "/tmp/kvhost-bench-extract-XXXXXX";
  if (!::mkdtemp(tmpl)) return 1;
  const std::string dir = tmpl;
  monitor::StatsWindow.DebugLogOn = 0;
  const std::string mux = dir + "/run.001", meter = dir + "/run.002";
  WriteMuxRun(mux, mib << 20);
  WriteMeterRun(meter, mib << 20);
  const double size = static_cast<double>(fs::file_size(mux)) / (1 << 20);
  const long before = PeakKiB();

  const std::string cp = "cp " + mux + " " + dir + "/copy";
  const double cpTime = Best(3, [&] {
    if (std::system(cp.c_str()) != 0) std::abort();
  });
  const double muxTime = Best(3, [&] { datafiles::ExtractRunFile(mux, 1, dir); });
  const long peak = PeakKiB();
  const double meterTime = Best(3, [&] { datafiles::ExtractRunFile(meter, 1, dir); });

  std::printf("run file            %8.1f MiB\n", size);
  std::printf("cp                  %8.1f MiB/s\n", size / cpTime);
  std::printf("extract (mux, opt 1)%8.1f MiB/s  = %.2f x cp\n", size / muxTime, cpTime / muxTime);
  std::printf("extract (meter)     %8.1f MiB/s\n",
              static_cast<double>(fs::file_size(meter)) / (1 << 20) / meterTime);
  std::printf("peak memory         %8.1f MiB (%.2f x the file; %.1f MiB before extracting)\n",
              peak / 1024.0, peak / 1024.0 / size, before / 1024.0);
  fs::remove_all(dir);
  return 0;
}
