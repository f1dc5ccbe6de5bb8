#include "link/Warning.h"

#include "toolkit/Dialogs.h"

namespace kvlink {
namespace {

int gDepth = 0;

// Released on every exit, an exception from the box included.
class DepthMark {
 public:
  DepthMark() { ++gDepth; }
  ~DepthMark() { --gDepth; }
};

}  // namespace

void ShowWarning(const std::string& caption, const std::string& text) {
  if (gDepth >= kMaxWarningDepth) return;
  DepthMark mark;
  toolkit::Beep(toolkit::BeepKind::Exclamation);
  toolkit::MessageBox(text, caption, toolkit::Buttons::OK, toolkit::Icon::None);
}

int WarningDepth() {
  return gDepth;
}
void ResetWarnings() {
  gDepth = 0;
}

}  // namespace kvlink
