// A view that only notes which controls told it of a change, in order.
#pragma once

#include <string>
#include <vector>

#include "toolkit/Toolkit.h"

namespace toolkittest {

struct ViewNotices : toolkit::View {
  void Changed(toolkit::Control& c) override { changed.push_back(c.Name()); }
  void FormShown(toolkit::Form&) override {}
  void FormHidden(toolkit::Form&) override {}
  void Destroying(toolkit::Control&) override {}
  std::vector<std::string> changed;
};

}  // namespace toolkittest
