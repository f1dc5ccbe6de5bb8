// Any file opened as a host setup file, over the started windows: it is applied whole
// or not at all. A file that is refused leaves every setting the file keeps as it was;
// nothing crashes, whatever the file holds.
#include <cstdlib>
#include <fstream>
#include <string>

#include "FuzzDialogs.h"
#include "forms/Forms.h"
#include "link/PortSlots.h"
#include "support/FuzzStart.h"

namespace {

fuzzing::SilentDialogs gDialogs;

// A file may name any COM port: none of them is a real device here.
void NoDevices() {
  const std::string device = fuzzing::ScratchFolder("kvh") + "/no-device";
  for (int n = 1; n <= kvlink::kMaxComNumber; ++n)
    setenv(("KVHOST_COM" + std::to_string(n)).c_str(), device.c_str(), 1);
}

std::string Started() {
  fuzzing::StartWindowsOnce({.dialogs = &gDialogs, .before = NoDevices});
  return fuzzing::ScratchFolder("kvh") + "/setup.kvh";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = Started();
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  forms::TForm1& f = *forms::Form1;
  const std::string before = f.HostSetupFileText();
  const int32_t applied = f.ApplyHostSetupFile(path);
  if (applied != 0 && applied != 1) abort();
  if (applied == 0 && f.HostSetupFileText() != before) abort();
  return 0;
}
