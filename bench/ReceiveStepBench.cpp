// The receive step, once per 5 ms tick: what one tick costs over a stream of mixed
// packets and noise, from the buffer alone and through a real pty, and when the
// logger is silent. The goal is a tick well under 50 us.
#include <benchmark/benchmark.h>
#include <poll.h>

#include <algorithm>
#include <cstring>

#include "LinkStream.h"
#include "TickTimes.h"
#include "link/LinkStatistics.h"
#include "link/PortSlots.h"
#include "link/ReceiveStep.h"
#include "link/SerialFormats.h"
#include "support/AppHarness.h"
#include "support/Packets.h"
#include "support/Pty.h"

namespace {

using bench::TickTimes;
using kvlink::kReceiveBufferSize;

void ResetLink() {
  kvlink::ReleaseAllPorts();
  kvlink::ResetPortTables();
  kvlink::ResetReceiveStep();
  kvlink::ResetLinkStatistics();
}

// Bytes a line delivers in one 5 ms tick: 9600 baud gives 4.8, 115200 gives 57.6.
constexpr int64_t kTick9600 = 5;
constexpr int64_t kTick115200 = 58;
// More than the buffer holds: a backlog, every tick finds the buffer full.
constexpr int64_t kBacklog = kReceiveBufferSize;

void ReportStream(benchmark::State& state, int64_t fed, uint32_t packets, TickTimes& times) {
  state.SetBytesProcessed(fed);
  state.counters["packets_per_tick"] =
      benchmark::Counter(static_cast<double>(packets) / static_cast<double>(state.iterations()));
  times.Report(state);
}

// The recognition and hand-over alone: the port is closed and the bytes are placed in
// the receive buffer as a read would place them (that copy counts as part of the tick).
void BM_ReceiveTickBuffer(benchmark::State& state) {
  ResetLink();
  const auto perTick = static_cast<size_t>(state.range(0));
  bench::CycleFeed feed(bench::MixedCycle());
  TickTimes times;
  int64_t fed = 0;
  for (auto _ : state) {
    const auto start = TickTimes::Clock::now();
    const size_t room = static_cast<size_t>(kReceiveBufferSize - kvlink::Receive.ReceiveFill);
    const size_t n = std::min(perTick, room);
    feed.CopyTo(kvlink::Receive.ReceiveBuffer.data() + kvlink::Receive.ReceiveFill, n);
    kvlink::Receive.ReceiveFill += static_cast<int32_t>(n);
    benchmark::DoNotOptimize(kvlink::ReceiveLoggerPackets(0));
    const auto took = TickTimes::Clock::now() - start;
    state.SetIterationTime(std::chrono::duration<double>(took).count());
    times.Add(took);
    fed += static_cast<int64_t>(n);
  }
  ReportStream(state, fed, kvlink::Link.LinkStatistics.PacketCount, times);
}
BENCHMARK(BM_ReceiveTickBuffer)
    ->ArgName("bytes_per_tick")
    ->Arg(kTick9600)
    ->Arg(kTick115200)
    ->Arg(kBacklog)
    ->UseManualTime();

// Single ticks on a buffer prepared the same way before each one: the slowest cases.
struct Scenario {
  const char* name;
  bench::Bytes buffer;
};

Scenario MakeScenario(int which) {
  using testsupport::DataPacket;
  using testsupport::FixedPacket;
  switch (which) {
    case 0:
      return {"full buffer of noise", bench::Noise(kReceiveBufferSize, 7)};
    case 1:
      return {"one data packet of 4096", DataPacket(4096)};
    case 2: {
      // The tick after a spoiled data packet of 4096 lost its first byte: the rest is
      // scanned for a packet start.
      bench::Bytes spoiled = bench::Spoiled(DataPacket(4096));
      spoiled.erase(spoiled.begin());
      return {"rest of a spoiled data packet of 4096", spoiled};
    }
    default: {
      bench::Bytes statuses;
      const bench::Bytes one = FixedPacket(kvlink::kStatusPacket, kvlink::kStatusPacketLength);
      while (statuses.size() + one.size() <= static_cast<size_t>(kReceiveBufferSize))
        statuses.insert(statuses.end(), one.begin(), one.end());
      return {"full buffer of status records", statuses};
    }
  }
}

void BM_SingleTick(benchmark::State& state) {
  ResetLink();
  const Scenario scenario = MakeScenario(static_cast<int>(state.range(0)));
  TickTimes times;
  for (auto _ : state) {
    std::memcpy(kvlink::Receive.ReceiveBuffer.data(), scenario.buffer.data(),
                scenario.buffer.size());
    kvlink::Receive.ReceiveFill = static_cast<int32_t>(scenario.buffer.size());
    kvlink::Receive.ExpectedDataLength = kvlink::kDataPacketOverhead;
    const auto start = TickTimes::Clock::now();
    benchmark::DoNotOptimize(kvlink::ReceiveLoggerPackets(0));
    const auto took = TickTimes::Clock::now() - start;
    state.SetIterationTime(std::chrono::duration<double>(took).count());
    times.Add(took);
  }
  state.SetLabel(scenario.name);
  times.Report(state);
}
BENCHMARK(BM_SingleTick)->ArgName("case")->DenseRange(0, 3)->UseManualTime();

// COM1 on a pty, opened as the program opens it; the benchmark writes the far end.
class PtyLink {
 public:
  PtyLink() : com1_(1, pty_.SlavePath()) {
    ResetLink();
    kvlink::OpenPortWithSetup(kvlink::kLoggerSlot, 1, kvlink::kFormat115200);
  }
  ~PtyLink() { ResetLink(); }
  bool Open() const { return kvlink::IsPortOpen(kvlink::kLoggerSlot); }
  testsupport::Pty& Far() { return pty_; }
  size_t Buffered() const { return kvlink::PortSlots[kvlink::kLoggerSlot].port.Buffered(); }
  // Until the device has input to read (at most 100 ms).
  void WaitReadable() const {
    struct pollfd p {
      kvlink::PortSlots[kvlink::kLoggerSlot].port.Fd(), POLLIN, 0
    };
    ::poll(&p, 1, 100);
  }

 private:
  testsupport::Pty pty_;
  testsupport::ComMapping com1_;
};

// The real path: every tick drains the device and reads from the port's buffer. The
// far end's writes are not timed; they stop while the host is a buffer behind, so that
// a backlog stays a backlog and does not grow without end.
//   settled 1: the bytes have reached the device's input queue when the tick comes, as
//              they have at a tick 5 ms after they were sent (the wait is not timed);
//   settled 0: the tick comes at once after the write, and its read waits for the
//              kernel to move the bytes from the pty's flip buffer: the worst case.
void BM_ReceiveTickPty(benchmark::State& state) {
  PtyLink link;
  if (!link.Open()) {
    state.SkipWithError("COM1 on the pty did not open");
    return;
  }
  const auto perTick = static_cast<size_t>(state.range(0));
  const bool settled = state.range(1) != 0;
  bench::CycleFeed feed(bench::MixedCycle());
  bench::Bytes chunk(perTick);
  TickTimes times;
  for (auto _ : state) {
    if (link.Buffered() < static_cast<size_t>(kReceiveBufferSize)) {
      feed.CopyTo(chunk.data(), chunk.size());
      link.Far().Write(chunk);
      if (settled) link.WaitReadable();
    }
    const auto start = TickTimes::Clock::now();
    benchmark::DoNotOptimize(kvlink::ReceiveLoggerPackets(0));
    const auto took = TickTimes::Clock::now() - start;
    state.SetIterationTime(std::chrono::duration<double>(took).count());
    times.Add(took);
  }
  // What the host took in, not what was written: the rest may still be in the pty.
  state.counters["input_bytes_per_tick"] =
      benchmark::Counter(static_cast<double>(kvlink::Link.LinkStatistics.TotalInputBytes) /
                         static_cast<double>(state.iterations()));
  ReportStream(state, static_cast<int64_t>(kvlink::Link.LinkStatistics.TotalInputBytes),
               kvlink::Link.LinkStatistics.PacketCount, times);
}
BENCHMARK(BM_ReceiveTickPty)
    ->ArgNames({"bytes_per_tick", "settled"})
    ->ArgsProduct({{kTick115200, kBacklog}, {1, 0}})
    ->UseManualTime();

// The logger silent: COM1 open on a pty and nothing arriving. Each tick still drains the
// device (a read that finds nothing and a look for a hang-up).
void BM_IdleTickPty(benchmark::State& state) {
  PtyLink link;
  if (!link.Open()) {
    state.SkipWithError("COM1 on the pty did not open");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(kvlink::ReceiveLoggerPackets(0));
  if (kvlink::Link.LinkStatistics.TotalInputBytes != 0) state.SkipWithError("bytes arrived");
}
BENCHMARK(BM_IdleTickPty);

// For comparison: no port chosen, nothing buffered.
void BM_IdleTickClosed(benchmark::State& state) {
  ResetLink();
  for (auto _ : state) benchmark::DoNotOptimize(kvlink::ReceiveLoggerPackets(0));
}
BENCHMARK(BM_IdleTickClosed);

}  // namespace
