// Times of single ticks, for what a mean hides: the median, the 99th percentile and
// the slowest tick, reported as benchmark counters in microseconds. Kept as a
// histogram with 16 buckets per doubling (each within 4.4 %), so that millions of
// ticks cost no memory; the slowest tick is kept exactly.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>

namespace bench {

class TickTimes {
 public:
  using Clock = std::chrono::steady_clock;

  void Add(Clock::duration d) {
    const double ns = std::max(1.0, std::chrono::duration<double, std::nano>(d).count());
    const auto bucket = static_cast<size_t>(std::log2(ns) * kPerDoubling);
    ++counts_[std::min(bucket, counts_.size() - 1)];
    ++total_;
    maxNs_ = std::max(maxNs_, ns);
  }

  // Sets the p50_us, p99_us and max_us counters of `state`.
  void Report(benchmark::State& state) const {
    if (total_ == 0) return;
    state.counters["p50_us"] = Quantile(0.50) / 1000.0;
    state.counters["p99_us"] = Quantile(0.99) / 1000.0;
    state.counters["max_us"] = maxNs_ / 1000.0;
  }

  uint64_t Count() const { return total_; }
  double MaxNs() const { return maxNs_; }

  // The upper edge of the bucket that holds the q-th tick, at most the slowest tick.
  double Quantile(double q) const {
    const auto rank = static_cast<uint64_t>(std::ceil(q * static_cast<double>(total_)));
    uint64_t seen = 0;
    for (size_t i = 0; i < counts_.size(); ++i) {
      seen += counts_[i];
      if (seen >= rank && seen > 0)
        return std::min(maxNs_, std::exp2(static_cast<double>(i + 1) / kPerDoubling));
    }
    return maxNs_;
  }

 private:
  static constexpr int kPerDoubling = 16;

  std::array<uint64_t, 40 * kPerDoubling> counts_{};  // up to 2^40 ns
  uint64_t total_ = 0;
  double maxNs_ = 0;
};

}  // namespace bench
