// Any bytes through the status record's decode, and any record body shown in the main
// window: texts or fallbacks, never a crash.
#include <cstdlib>
#include <cstring>

#include "forms/Forms.h"
#include "link/ReceiveStep.h"
#include "monitor/StatusRecord.h"
#include "platform/Clock.h"
#include "support/FuzzStart.h"

namespace {
platform::ManualClock gClock(1175781789000);
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  forms::TForm1& f = fuzzing::StartWindowsOnce({.timeZone = "America/New_York", .clock = &gClock});
  // The decode takes exactly one record: any other length is refused, not read.
  const auto whole = monitor::DecodeStatusRecord({data, size});
  if (whole.has_value() != (size == monitor::status::kRecordLength)) abort();

  auto& status = kvlink::Receive.LoggerStatus;
  status.fill(0);
  std::memcpy(status.data(), data, std::min(size, status.size()));
  if (size > status.size()) {
    // Extra bytes move the host clock: near 0, near 2^31, or anywhere.
    int64_t t = 0;
    std::memcpy(&t, data + status.size(), std::min<size_t>(8, size - status.size()));
    gClock.Set(t % (int64_t{1} << 46));
  }
  kvlink::Receive.StatusReceived = 1;
  f.ShowLoggerStatus();
  f.ShowFlashPanel();
  return 0;
}
