// The receive step, once per 5 ms tick: what one tick costs over a stream of mixed
// packets and noise, from the buffer alone and through a real pty, and when the
// logger is silent. The goal is a tick well under 50 us.
#include <benchmark/benchmark.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>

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
  const platform::SerialPort& Port() const { return kvlink::PortSlots[kvlink::kLoggerSlot].port; }
  size_t Buffered() const { return Port().Buffered(); }
  // Bytes in the device's input queue, ready for a read.
  size_t Queued() const {
    int queued = 0;
    if (::ioctl(Port().Fd(), FIONREAD, &queued) != 0) return 0;
    return static_cast<size_t>(std::max(queued, 0));
  }
  // Writes to the far end what the pty takes now (its master never blocks), from the
  // bytes still to go; returns how many went.
  size_t WriteSome(const uint8_t* data, size_t count) {
    const ssize_t n = ::write(pty_.MasterFd(), data, count);
    return n > 0 ? static_cast<size_t>(n) : 0;
  }
  // Until `count` bytes wait in the device's input queue, or the queue stops growing
  // (it is full, the rest waits in the pty), for at most 100 ms: as the bytes are at a
  // tick 5 ms after they were sent. Poll is no help: it tells that the first byte came,
  // not that all have.
  void Settle(size_t count) const {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds(100);
    size_t last = Queued();
    auto grew = Clock::now();
    while (last < count && Clock::now() < end &&
           Clock::now() - grew < std::chrono::milliseconds(1)) {
      std::this_thread::sleep_for(std::chrono::microseconds(20));
      const size_t now = Queued();
      if (now != last) grew = Clock::now();
      last = now;
    }
  }

 private:
  testsupport::Pty pty_;
  testsupport::ComMapping com1_;
};

// The stream for the far end, written as the pty takes it: what a write leaves over goes
// first the next time, so that the host sees the cycle unbroken.
class FarEndFeed {
 public:
  explicit FarEndFeed(PtyLink& link) : link_(link), feed_(bench::MixedCycle()) {}
  // Offers `count` more bytes of the stream; returns how many the pty took.
  size_t Send(size_t count) {
    if (left_.size() < count) {
      const size_t more = count - left_.size();
      const size_t old = left_.size();
      left_.resize(count);
      feed_.CopyTo(left_.data() + old, more);
    }
    const size_t sent = link_.WriteSome(left_.data(), count);
    left_.erase(left_.begin(), left_.begin() + static_cast<std::ptrdiff_t>(sent));
    return sent;
  }

 private:
  PtyLink& link_;
  bench::CycleFeed feed_;
  bench::Bytes left_;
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
  FarEndFeed far(link);
  TickTimes times;
  for (auto _ : state) {
    if (link.Buffered() < static_cast<size_t>(kReceiveBufferSize)) {
      const size_t before = link.Queued();
      const size_t sent = far.Send(perTick);
      if (settled) link.Settle(before + sent);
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

// An unpaced flood into the logger port at 115200: before each tick the far end fills
// the pty and the bytes settle in the device's queue (not timed); the tick drains the
// device into the port's buffer and reads the port as always. Reports what the ticks
// took from the device, per tick and against the line's rate at a tick every 5 ms
// (`x_line`: 1 is 11520 bytes a second). The run is a fixed count of ticks, short of
// what fills the port's buffer, since the receive step takes a packet a tick.
void BM_FloodIntakePty(benchmark::State& state) {
  PtyLink link;
  if (!link.Open()) {
    state.SkipWithError("COM1 on the pty did not open");
    return;
  }
  FarEndFeed far(link);
  TickTimes times;
  uint64_t intake = 0;
  for (auto _ : state) {
    while (far.Send(4096) > 0) {
    }
    link.Settle(SIZE_MAX);
    const uint64_t before = link.Buffered() + kvlink::Link.LinkStatistics.TotalInputBytes;
    const auto start = TickTimes::Clock::now();
    benchmark::DoNotOptimize(kvlink::ReceiveLoggerPackets(0));
    const auto took = TickTimes::Clock::now() - start;
    intake += link.Buffered() + kvlink::Link.LinkStatistics.TotalInputBytes - before;
    state.SetIterationTime(std::chrono::duration<double>(took).count());
    times.Add(took);
  }
  if (link.Port().OverrunBytes() != 0) state.SkipWithError("the port's buffer overflowed");
  const double perTick = static_cast<double>(intake) / static_cast<double>(state.iterations());
  state.counters["intake_bytes_per_tick"] = perTick;
  state.counters["x_line"] = perTick * 200.0 / (115200.0 / 10.0);
  state.SetBytesProcessed(static_cast<int64_t>(intake));
  times.Report(state);
}
BENCHMARK(BM_FloodIntakePty)->Iterations(500)->UseManualTime();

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
