// The whole 5 ms timer event of the main window while the logger is silent: the host
// clock, the packet count line and the receive step, on the started program without
// a view (what the event loop adds is measured by idle_cost.sh).
#include <benchmark/benchmark.h>

#include "app/Application.h"
#include "forms/Forms.h"
#include "link/LinkStatistics.h"
#include "link/PortSlots.h"
#include "support/AppHarness.h"
#include "support/Pty.h"
#include "support/ScriptedDialogs.h"
#include "toolkit/Toolkit.h"

namespace {

void BM_Timer10msIdle(benchmark::State& state) {
  testsupport::Pty pty;
  testsupport::ComMapping com1(1, pty.SlavePath());
  testsupport::ScriptedDialogs dialogs;
  app::StartApplication();
  // As a person chooses COM1 in the Logger Port Setup group.
  forms::Form1->LoggerPortCB->UserChoose(1);
  if (!kvlink::IsPortOpen(kvlink::kLoggerSlot)) {
    app::StopApplication();
    state.SkipWithError("COM1 on the pty did not open");
    return;
  }
  toolkit::Timer* timer = forms::Form1->Timer10ms;
  for (auto _ : state) timer->Tick();
  const bool quiet = kvlink::Link.LinkStatistics.TotalInputBytes == 0 && dialogs.boxes.empty();
  app::StopApplication();
  if (!quiet) state.SkipWithError("bytes arrived or a box was shown");
}
BENCHMARK(BM_Timer10msIdle);

}  // namespace
