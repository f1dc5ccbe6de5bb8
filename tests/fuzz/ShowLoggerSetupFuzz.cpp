// Any 192 bytes in the setup store, shown by the next Timer475ms tick: every combo holds
// an item or none, the logger port gets a real format, the rate and cut-off keep their
// floors, boxes stay checked only in the moored modes, and the setup ends current.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "config/SetupCodes.h"
#include "config/SetupRecord.h"
#include "forms/Forms.h"
#include "link/ReceiveStep.h"
#include "support/FuzzStart.h"

namespace {

// The bits of the 19 once-per-hour boxes.
constexpr uint32_t kBoxBits = 0x000F7FFFu;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  forms::TForm1& f = fuzzing::StartWindowsOnce();
  auto& store = kvlink::Receive.SetupPacketBuffer;
  store.fill(0);
  std::memcpy(store.data(), data, std::min(size, store.size()));
  const config::SetupRecord record = *config::DecodeSetupRecord(store);

  kvlink::Receive.SetupReceived = 1;
  f.Timer475msTimer(nullptr);

  if (kvlink::Receive.SetupReceived != 0) abort();
  if (f.PStore->Caption() != "Setup is Current") abort();
  const int hostCode = f.LoggerSetupCB->ItemIndex();
  if (hostCode < 1 || hostCode > 11 || f.CBHostPortSetup->ItemIndex() != hostCode) abort();
  if (f.UDAnalogRate->Position() < 1 || f.UDLVCutOff->Position() < 65) abort();
  const int mode = f.ModeCB->ItemIndex();
  const bool moored = mode == config::kModeMoored || mode == config::kModePolledMoored;
  if (f.GetOncePerHourMask() != (moored ? record.oncePerHourMask & kBoxBits : 0u)) abort();
  for (int n = 1; n <= 8; ++n) {
    const int type = f.ComboMeter[n]->ItemIndex();
    if (type < -1 || type >= f.ComboMeter[n]->Count()) abort();
    // Every line shows a format; a port of no known type shows it off.
    const int line = f.CBPortSetup[n]->ItemIndex();
    if (line < 0 || line >= f.CBPortSetup[n]->Count()) abort();
    const bool known =
        record.portType[n] >= config::kPortQm2 && record.portType[n] <= config::kPortKvLogger;
    if (!known && line != 0) abort();
  }
  return 0;
}
