// Declaring controls with their design values, one line each.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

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

// Where the first control of a row sits, and how far each next one moves from it.
struct RowPlace {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int stepLeft = 0;
  int stepTop = 0;
};

// `pattern` with its "%d" (the first, if any) replaced by the number k.
inline std::string RowText(std::string_view pattern, int k) {
  const std::size_t at = pattern.find("%d");
  if (at == std::string_view::npos) return std::string(pattern);
  return std::string(pattern.substr(0, at)) + std::to_string(k) +
         std::string(pattern.substr(at + 2));
}

// A numbered family of N controls, e.g. CBPort1Setup .. CBPort8Setup from "CBPort%dSetup":
// control k (1..N) keeps its given name, sits k - 1 steps from the first, and has the
// caption `captionPattern` with k in place of its "%d" (none when empty). Element 0
// stays empty, so the array is indexed by the numbers the names carry.
template <class T, std::size_t N>
std::array<T*, N + 1> MakeRow(toolkit::Form& form, toolkit::Control* parent,
                              std::string_view namePattern, const RowPlace& place,
                              std::string_view captionPattern = "") {
  std::array<T*, N + 1> row{};
  for (int k = 1; k <= static_cast<int>(N); ++k)
    row[k] = Make<T>(form, parent, RowText(namePattern, k), place.left + (k - 1) * place.stepLeft,
                     place.top + (k - 1) * place.stepTop, place.width, place.height,
                     RowText(captionPattern, k));
  return row;
}

}  // namespace forms
