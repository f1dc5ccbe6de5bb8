#include "link/Warning.h"

#include "toolkit/Dialogs.h"

namespace kvlink {

WarningState Warnings;

namespace {

// Released on every exit, an exception from the box included.
class DepthMark {
 public:
  DepthMark() { ++Warnings.WarningDepth; }
  ~DepthMark() { --Warnings.WarningDepth; }
};

}  // namespace

void ShowWarning(const std::string& caption, const std::string& text) {
  if (Warnings.WarningDepth >= kMaxWarningDepth) return;
  DepthMark mark;
  toolkit::Beep(toolkit::BeepKind::Exclamation);
  toolkit::MessageBox(text, caption, toolkit::Buttons::OK, toolkit::Icon::None);
}

void ResetWarnings() {
  Warnings = {};
}

}  // namespace kvlink
