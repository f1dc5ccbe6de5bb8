// Send Setup: the operator's two setup pages built into one setup record and written to
// the logger. The record starts from the last one the logger sent, so that the spare
// bytes go back as the logger gave them; nothing waits for an answer.
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "config/SetupCodes.h"
#include "config/SetupRecord.h"
#include "forms/Forms.h"
#include "link/Commands.h"
#include "link/PortSlots.h"
#include "link/ReceiveStep.h"
#include "link/Warning.h"
#include "monitor/StatusDisplay.h"

namespace forms {

namespace {

using toolkit::ComboBox;
using toolkit::UpDown;

constexpr char kAbortCaption[] = "*** Warning *** 'Send Setup' has been aborted.";
constexpr char kAbortText[] =
    "One or more of the Logger Setup Parameters in either Port Setup or Sample Setup is "
    "invalid.";
constexpr char kMemoryFullCaption[] = "***Warning***";
constexpr char kMemoryFullText[] =
    "Using the Logger Output AND Recording Data internally will cause the Logger to Turn OFF "
    "as the internal memory becomes full!";

// Meter types whose port 1 is wired to a fixed 19200 8N1 instrument.
constexpr int16_t kMeterQm2Plus = 1;
constexpr int16_t kMeterVestro = 3;
constexpr int kPort1FixedLine = 8;  // "19200"
constexpr int kLineOn = 12;         // "ON"

// The modes that sample at the full analog rate; every other mode is held to 8 Hz.
constexpr int32_t kSlowModeMaxRate = 8;

// The six duration pairs in the record's order: delay, pre-flush, warm-up, flush,
// sample, interval. Nothing when one does not fit its 32-bit field.
std::optional<std::array<int32_t, 6>> ReadDurations(const TForm1& f) {
  const std::array<std::pair<const ComboBox*, const UpDown*>, 6> pairs = {{
      {f.DelayCombo, f.DelayUD},
      {f.PreFlushCombo, f.PreFlushUD},
      {f.WarmupCombo, f.WarmupUD},
      {f.FlushCombo, f.FlushUD},
      {f.SampleCombo, f.SampleUD},
      {f.IntervalCombo, f.IntervalUD},
  }};
  std::array<int32_t, 6> seconds{};
  for (size_t k = 0; k < pairs.size(); ++k) {
    const std::optional<int32_t> s = TForm1::GetDurationSeconds(pairs[k].first, pairs[k].second);
    if (!s) return std::nullopt;
    seconds[k] = *s;
  }
  return seconds;
}

}  // namespace

bool TForm1::ValidateSetupControls() const {
  bool ok = true;
  CheckPortSetupComplete(ok);
  for (const ComboBox* c : {ModeCB, CBHostPortSetup, OutputCB, FileCB, DelayCombo, PreFlushCombo,
                            WarmupCombo, FlushCombo, SampleCombo, IntervalCombo})
    if (c->ItemIndex() < 0) ok = false;
  return ok;
}

void TForm1::EnforceMinAnalogRate() {
  // A port counts with any line setting but "OFF"; the rate is only ever raised.
  auto raiseFor = [this](int type, int32_t minimum) {
    for (int n = 1; n <= 8; ++n)
      if (ComboMeter[n]->ItemIndex() == type && CBPortSetup[n]->ItemIndex() > 0 &&
          UDAnalogRate->Position() < minimum)
        UDAnalogRate->SetPosition(minimum);
  };
  raiseFor(config::kPortQm2, 2);
  raiseFor(config::kPortQm5, 4);
}

std::optional<int32_t> TForm1::GetDurationSeconds(const ComboBox* unit, const UpDown* count) {
  // The whole position, in 64 bits: a count held from a received setup may be far
  // outside the up-down's range, and its product must not wrap into a wrong duration.
  const int64_t secondsPerUnit = config::DurationSeconds(unit->ItemIndex(), 1);
  const int64_t seconds = secondsPerUnit * count->Position();
  if (seconds < std::numeric_limits<int32_t>::min() ||
      seconds > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int32_t>(seconds);
}

void TForm1::BTSendSetup1Click(Control*) {
  const std::optional<std::array<int32_t, 6>> durations = ReadDurations(*this);
  if (!ValidateSetupControls() || !durations) {
    kvlink::ShowWarning(kAbortCaption, kAbortText);
    return;
  }
  const int32_t rateAsShown = UDAnalogRate->Position();
  EnforceMinAnalogRate();

  config::SetupRecord r = config::DecodeSetupRecord(kvlink::Receive.SetupPacketBuffer).value();
  r.mode = static_cast<int16_t>(ModeCB->ItemIndex());

  r.portType[0] = config::kPortOff;
  const int16_t meterType = monitor::StatusDisplay.LoggerMeterType;
  if (meterType == kMeterQm2Plus || meterType == kMeterVestro) {
    CBPortSetup[1]->SetItemIndex(kPort1FixedLine);
    const int type = ComboMeter[1]->ItemIndex();
    r.portType[1] = (type == config::kPortOff || type == config::kPortBinary)
                        ? static_cast<int16_t>(type)
                        : int16_t{config::kPortQm2};
  } else {
    r.portType[1] = static_cast<int16_t>(ComboMeter[1]->ItemIndex());
  }
  for (int n = 2; n <= 8; ++n) r.portType[n] = static_cast<int16_t>(ComboMeter[n]->ItemIndex());

  // A pump port is either off or on, whatever speed its combo shows; "ON" on any
  // other port is sent as off.
  for (size_t i = 0; i < config::setup::kPorts; ++i) {
    int code = (i == 0 ? CBHostPortSetup : CBPortSetup[i])->ItemIndex();
    const bool pump = r.portType[i] == config::kPortPump;
    if (pump && code != 0) code = kLineOn;
    const config::LineSettings line =
        config::SetupCodeToSerialFormat(code == kLineOn && !pump ? 0 : code);
    r.baud[i] = line.baud;
    r.dataBits[i] = line.dataBits;
    r.parity[i] = line.parity;
  }

  r.oncePerHourMask = 0;
  if (r.mode == config::kModeMoored || r.mode == config::kModePolledMoored)
    r.oncePerHourMask = GetOncePerHourMask();

  TimeSourceCB->SetItemIndex(config::kTimeInternal);
  r.timeSource = config::kTimeInternal;

  const std::array<int16_t, 7> analog = GetAnalogStates();
  r.analogState[0] = config::kAnalogOff;
  for (size_t k = 0; k < analog.size(); ++k) r.analogState[k + 1] = analog[k];
  r.pumpState = GetPumpStates();

  r.cutOff.fill(static_cast<int16_t>(UDLVCutOff->Position()));

  if (r.mode != config::kModeRealTime && r.mode != config::kModeAnalog &&
      UDAnalogRate->Position() > kSlowModeMaxRate)
    UDAnalogRate->SetPosition(kSlowModeMaxRate);
  r.analogRateHz = static_cast<int16_t>(UDAnalogRate->Position());
  // The label follows the rate the logger gets; the setup stays as current as it was.
  if (UDAnalogRate->Position() != rateAsShown) ShowAnalogRate();

  r.outputFormat = static_cast<int16_t>(OutputCB->ItemIndex());
  r.fileFormat = static_cast<int16_t>(FileCB->ItemIndex());

  r.delaySeconds = (*durations)[0];
  r.preFlushSeconds = (*durations)[1];
  r.warmupSeconds = (*durations)[2];
  r.flushSeconds = (*durations)[3];
  r.sampleSeconds = (*durations)[4];
  r.intervalSeconds = (*durations)[5];

  r.autoStart = CBAutoStart->Checked() ? 1 : 0;

  // Complete before the box below opens: a setup arriving while it is open changes
  // the store and the controls, not what the operator pressed Send for.
  const config::SetupBytes packet = config::EncodeSetupRecord(r);

  if (r.outputFormat == config::kOutputRealTimeData && r.fileFormat != config::kFileNone)
    kvlink::ShowWarning(kMemoryFullCaption, kMemoryFullText);

  kvlink::SendSetupBlock(kvlink::kLoggerSlot, packet);
}

}  // namespace forms
