// Declaring controls with their design values, one line each.
#pragma once

#include <string>

#include "toolkit/Toolkit.h"

namespace forms {

template <class T>
T* Make(toolkit::Form& form, toolkit::Control* parent, const std::string& name, int left, int top,
        int width, int height, const std::string& caption = "") {
  T* c = form.Add<T>(parent, name);
  c->SetBounds(left, top, width, height);
  if (!caption.empty()) c->SetCaption(caption);
  return c;
}

inline toolkit::MenuItem* MakeItem(toolkit::Form& form, toolkit::Control* parent,
                                   const std::string& name, const std::string& caption) {
  auto* item = form.Add<toolkit::MenuItem>(parent, name);
  item->SetCaption(caption);
  return item;
}

inline toolkit::Timer* MakeTimer(toolkit::Form& form, const std::string& name, int interval) {
  auto* t = form.Add<toolkit::Timer>(nullptr, name);
  t->SetInterval(interval);
  t->SetEnabled(false);  // enabled once, at the end of start-up
  return t;
}

// A value label whose text stays flush with its right edge.
inline toolkit::Label* MakeRightLabel(toolkit::Form& form, toolkit::Control* parent,
                                      const std::string& name, int left, int top, int width,
                                      const std::string& caption) {
  auto* l = Make<toolkit::Label>(form, parent, name, left, top, width, 13, caption);
  l->SetAlignment(toolkit::Alignment::Right);
  return l;
}

}  // namespace forms
