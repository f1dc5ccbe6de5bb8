// Any run file, extracted under either option into a scratch folder: no crash, every
// output closed afterwards, and nothing written but the run's own file names.
// The input is the option byte, then the run file.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "datafiles/ExtractRunFile.h"

namespace {

// Made once and removed at exit; kept in static storage that outlives the exit handlers.
// In memory where the system has a memory file system: the extraction's file operations
// are most of each run's time.
char g_folder[64];

std::string Folder() {
  static const bool made = [] {
    const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::snprintf(g_folder, sizeof g_folder, "%s/kvhost-fuzz-extract-XXXXXX", base);
    if (!::mkdtemp(g_folder)) abort();
    std::atexit([] { std::filesystem::remove_all(g_folder); });
    return true;
  }();
  (void)made;
  return g_folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string folder = Folder();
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
