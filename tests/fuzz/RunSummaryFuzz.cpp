// Any summary body: no crash; a whole record gives a file of CR LF lines only, and
// leaves the record turned around, which the same swap undoes.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "datafiles/RunSummary.h"
#include "datafiles/RunSummaryRecord.h"

namespace {

// Made once and removed at exit; kept in static storage that outlives the exit handlers.
char g_folder[] = "/tmp/kvhost-fuzz-summary-XXXXXX";

std::string Folder() {
  static const bool made = [] {
    if (!::mkdtemp(g_folder)) abort();
    std::atexit([] { std::filesystem::remove_all(g_folder); });
    return true;
  }();
  (void)made;
  return g_folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string folder = Folder();
  const std::string path = folder + "/Summary.007";
  std::filesystem::remove(path);
  std::vector<uint8_t> record(data, data + size);
  datafiles::WriteRunSummary(record, folder, 7);
  if (size < datafiles::kRunSummaryLength) {
    if (std::filesystem::exists(path)) abort();
    return 0;
  }
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.empty() || text.back() != '\n') abort();
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) abort();
  datafiles::SwapSummaryRecord(
      std::span<uint8_t, datafiles::kRunSummaryLength>(record.data(), 254));
  if (!std::equal(record.begin(), record.end(), data)) abort();
  return 0;
}
