// The dialogs service of the fuzz targets that start the windows: every box answers OK
// without a word, and every file dialog chooses `path` (none while it is empty).
#pragma once

#include <optional>
#include <string>

#include "toolkit/Dialogs.h"

namespace fuzzing {

class SilentDialogs : public toolkit::Dialogs {
 public:
  std::string path;
  toolkit::Answer MessageBox(const std::string&, const std::string&, toolkit::Buttons,
                             toolkit::Icon) override {
    return toolkit::Answer::OK;
  }
  void Beep(toolkit::BeepKind) override {}
  std::optional<std::string> ChooseFile(const toolkit::FileDialogRequest&) override {
    if (path.empty()) return std::nullopt;
    return path;
  }
};

}  // namespace fuzzing
