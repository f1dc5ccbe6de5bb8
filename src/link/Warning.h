// The one way every subsystem tells the operator of a problem: the exclamation
// beep and a modal box. At most ten are open at once; further ones are dropped.
#pragma once

#include <cstdint>
#include <string>

namespace kvlink {

constexpr int kMaxWarningDepth = 10;

struct WarningState {
  int32_t WarningDepth = 0;  // boxes open at this moment, nested ones included
};
extern WarningState Warnings;

// Note the order: caption first. Returns when the box is closed, or at once when
// it is dropped.
void ShowWarning(const std::string& caption, const std::string& text);
void ResetWarnings();

}  // namespace kvlink
