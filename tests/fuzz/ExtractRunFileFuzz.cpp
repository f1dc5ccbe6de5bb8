// Any run file, extracted under either option into a scratch folder: no crash, every
// output closed afterwards, and nothing written but the run's own file names.
// The input is the option byte, then the run file.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "datafiles/ExtractRunFile.h"
#include "support/FuzzStart.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string& folder = fuzzing::ScratchFolder("extract");
  // Files of earlier inputs stay: every extraction empties the files it creates.
  std::filesystem::create_directory(folder + "/out");
  const std::string path = folder + "/run.007";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  datafiles::ExtractRunFile(path, data[0] & 1, folder + "/out");

  for (const auto& slot : datafiles::Extraction.ExtractOutputFiles)
    if (slot.file.IsOpen()) abort();
  if (datafiles::Extraction.ExtractLogOpen) abort();
  static const std::regex kNames(
      "(Port[1-8]|analog|Battery|timestp|archive|Summary)\\.007|log\\.dat");
  for (const auto& e : std::filesystem::directory_iterator(folder + "/out"))
    if (!std::regex_match(e.path().filename().string(), kNames)) abort();
  return 0;
}
