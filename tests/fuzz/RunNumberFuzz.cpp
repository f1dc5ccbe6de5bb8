// Any file name chosen with Parse Run Files: the run number is read from what follows
// its last '.', or the name is refused with its warning, never both and never a crash.
// The number does not depend on the folder, on a letter added after it, and a name given
// a ".N" ending reads N.
//
// Input: the file name's bytes ('/' and NUL left out).
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzDialogs.h"
#include "datafiles/ExtractRunFile.h"
#include "forms/Forms.h"
#include "support/FuzzStart.h"

namespace {

// Counts the boxes and keeps the last caption.
class CountingDialogs : public fuzzing::SilentDialogs {
 public:
  int boxes = 0;
  std::string caption;
  toolkit::Answer MessageBox(const std::string& text, const std::string& c, toolkit::Buttons b,
                             toolkit::Icon i) override {
    ++boxes;
    caption = c;
    return SilentDialogs::MessageBox(text, c, b, i);
  }
};

CountingDialogs gDialogs;

CountingDialogs& Started() {
  fuzzing::StartWindowsOnce({.dialogs = &gDialogs, .before = [] {
                               gDialogs.path = fuzzing::ScratchFolder("run-number");
                             }});
  return gDialogs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CountingDialogs& dialogs = Started();
  static const std::string folder = dialogs.path;
  std::string name;
  for (size_t i = 0; i < size; ++i)
    if (data[i] != '/' && data[i] != 0) name += static_cast<char>(data[i]);

  using datafiles::RunNumberFromPath;
  const auto number = RunNumberFromPath(name);
  if (RunNumberFromPath(folder + "/" + name) != number) abort();
  if (RunNumberFromPath(name + "x") != number) abort();
  const int16_t v = static_cast<int16_t>(size * 131 % 32768);
  if (RunNumberFromPath(name + "." + std::to_string(v)) != v) abort();

  // Parse Run Files on the name, in a folder where no such file is: a name without a
  // number is refused with its warning; one with a number opens nothing and says nothing.
  const std::string path = folder + "/" + name;
  dialogs.path = path;
  dialogs.boxes = 0;
  const auto where = std::filesystem::current_path();
  forms::Form1->BTExtract->UserClick();
  std::filesystem::current_path(where);
  dialogs.path = folder;
  if (number) {
    if (dialogs.boxes != 0) abort();
  } else {
    if (dialogs.boxes != 1 || dialogs.caption != "Unusable File Name '" + path) abort();
  }
  return 0;
}
