// Any file loaded as a calibration (.alg) or hardware (.hdw) image through its button:
// a file holding a whole record (its marker and checksum right) is taken (its first
// bytes), shown and leaves the page not current; any other changes neither the record
// nor the page.
//   byte 0: even a calibration file, odd a hardware file; then the file's bytes.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "FuzzDialogs.h"
#include "config/FactorySettings.h"
#include "forms/Forms.h"
#include "link/Packets.h"
#include "link/ReceiveStep.h"
#include "support/FuzzStart.h"

namespace {

fuzzing::SilentDialogs gDialogs;

fuzzing::SilentDialogs& Started() {
  fuzzing::StartWindowsOnce({.dialogs = &gDialogs, .before = [] {
                               gDialogs.path = fuzzing::ScratchFolder("image") + "/image.bin";
                             }});
  return gDialogs;
}

template <class Buffer>
std::vector<uint8_t> Copy(const Buffer& b) {
  return std::vector<uint8_t>(b.begin(), b.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  fuzzing::SilentDialogs& dialogs = Started();
  forms::TForm1& f = *forms::Form1;
  const bool hardware = data[0] & 1;
  std::ofstream(dialogs.path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));

  // Start each input from a page that is current.
  f.ShowReceivedAnalogCal();
  config::FactorySettings.HardwareCurrent = 1;
  const auto calBefore = Copy(kvlink::Receive.CalibrationPacketBuffer);
  const auto hwBefore = Copy(kvlink::Receive.HardwarePacketBuffer);

  const size_t length = hardware ? hwBefore.size() : calBefore.size();
  // The dialog moves the process into the file's folder; libFuzzer works by relative paths.
  const auto where = std::filesystem::current_path();
  (hardware ? f.BTLoadHardwareFile : f.BTLoadAnalogFile)->UserClick();
  std::filesystem::current_path(where);
  const auto after = hardware ? Copy(kvlink::Receive.HardwarePacketBuffer)
                              : Copy(kvlink::Receive.CalibrationPacketBuffer);
  const int16_t current = hardware ? config::FactorySettings.HardwareCurrent
                                   : config::FactorySettings.CalibrationCurrent;
  // A whole record: long enough, its own marker, its checksum right.
  const uint8_t type = hardware ? kvlink::kHardwarePacket : kvlink::kCalibrationPacket;
  const bool whole = size - 1 >= length && data[1] == type && data[2] == type &&
                     kvlink::PacketChecksumOk(data + 1, length);
  if (whole) {
    if (std::memcmp(after.data(), data + 1, length) != 0) abort();
    if (current != 0) abort();
  } else {
    if (after != (hardware ? hwBefore : calBefore)) abort();
    if (current != 1) abort();
  }
  if (kvlink::Receive.HardwareReceived != 0) abort();
  if (f.UDSerialNumber->Position() < 0) abort();
  return 0;
}
