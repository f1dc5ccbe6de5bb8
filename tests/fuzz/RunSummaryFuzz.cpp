// Any summary body: no crash; a whole record gives a file of CR LF lines only, and
// leaves the record turned around, which the same swap undoes.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "datafiles/RunSummary.h"
#include "datafiles/RunSummaryRecord.h"
#include "support/FuzzStart.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = fuzzing::ScratchFolder("summary");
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
