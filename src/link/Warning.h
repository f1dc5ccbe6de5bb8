// The one way every subsystem tells the operator of a problem: the exclamation
// beep and a modal box. At most ten are open at once; further ones are dropped.
#pragma once

#include <string>

namespace kvlink {

constexpr int kMaxWarningDepth = 10;
// Note the order: caption first. Returns when the box is closed, or at once when
// it is dropped.
void ShowWarning(const std::string& caption, const std::string& text);
int WarningDepth();
void ResetWarnings();

}  // namespace kvlink
