#include "toolkit/MaskEdit.h"

#include <algorithm>

namespace toolkit {

MaskEdit::MaskEdit(Form* form, Control* parent, std::string name)
    : Control(Kind::MaskEdit, form, parent, name) {
  SetColor(Color::clWindow);
}

void MaskEdit::SetText(const std::string& text) {
  Set(text_, text);
}

void MaskEdit::SetEditMask(const std::string& mask) {
  const std::string shape = mask.substr(0, mask.find(';'));
  positions_ = static_cast<int>(
      std::count_if(shape.begin(), shape.end(), [](char c) { return c == '9' || c == '0'; }));
  rightAligned_ = shape.find('!') != std::string::npos;
  // "shape;save;blank": the blank is the third field's first character.
  blank_ = ' ';
  const size_t first = mask.find(';');
  if (first != std::string::npos) {
    const size_t second = mask.find(';', first + 1);
    if (second != std::string::npos && second + 1 < mask.size()) blank_ = mask[second + 1];
  }
  Set(mask_, mask);
  Changed();
}

bool MaskEdit::Fits(const std::string& text) const {
  if (static_cast<int>(text.size()) > positions_) return false;
  return std::all_of(text.begin(), text.end(),
                     [this](char c) { return (c >= '0' && c <= '9') || c == blank_; });
}

bool MaskEdit::UserType(const std::string& text) {
  if (!Enabled()) return false;
  EndTyping();
  if (!Fits(text)) return false;
  if (text == text_) return true;
  SetText(text);
  Fire(OnChange);
  return true;
}

}  // namespace toolkit
