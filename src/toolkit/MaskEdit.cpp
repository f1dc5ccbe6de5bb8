/*
 * Implements a digits-only masked edit box. SetEditMask derives the number of positions, the
 * alignment and the blank character from the mask. The person's edits (a whole text, one typed
 * character, Back or Delete) build a candidate text and pass it to TakeEdit. TakeEdit trims
 * surplus blanks, checks the text with Fits, stores it with the cursor and fires OnChange only
 * when the text differs. Text from code is stored whole and checked by nobody.
 */
#include "toolkit/MaskEdit.h"

#include <algorithm>

#include "toolkit/Controls.h"

namespace toolkit {

MaskEdit::MaskEdit(Form* form, Control* parent, std::string name)
    : Control(Kind::MaskEdit, form, parent, name) {
  SetColor(Color::clWindow);
}

void MaskEdit::SetText(const std::string& text) {
  // Puts the cursor after the last character with no selection, so later edits start at the end.
  selStart_ = static_cast<int>(text.size());
  selLength_ = 0;
  Set(text_, text);
}

void MaskEdit::SetEditMask(const std::string& mask) {
  // The shape is everything before the first ';', or the whole mask. For "!99999;1; " the shape is
  // "!99999": 5 positions, right-aligned, blank ' '.
  const std::string shape = mask.substr(0, mask.find(';'));
  positions_ = static_cast<int>(
      std::count_if(shape.begin(), shape.end(), [](char c) { return c == '9' || c == '0'; }));
  rightAligned_ = shape.find('!') != std::string::npos;
  // "shape;save;blank": the blank is the third field's first character.
  blank_ = ' ';
  const size_t first = mask.find(';');
  if (first != std::string::npos) {
    const size_t second = mask.find(';', first + 1);
    // The blank stays ' ' when there is no third field or it is empty.
    if (second != std::string::npos && second + 1 < mask.size()) blank_ = mask[second + 1];
  }
  Set(mask_, mask);
  Changed();
}

bool MaskEdit::Fits(const std::string& text) const {
  // With no mask, positions_ is 0, so only the empty text fits.
  if (static_cast<int>(text.size()) > positions_) return false;
  return std::all_of(text.begin(), text.end(),
                     [this](char c) { return (c >= '0' && c <= '9') || c == blank_; });
}

bool MaskEdit::UserType(const std::string& text) {
  if (!Enabled()) return false;
  EndTyping();
  if (!Fits(text)) return false;
  // The same text is accepted without firing OnChange.
  if (text == text_) return true;
  SetText(text);
  Fire(OnChange);
  return true;
}

void MaskEdit::UserSelect(int start, int length) {
  EndTyping();
  const int size = static_cast<int>(text_.size());
  selStart_ = std::clamp(start, 0, size);
  // The length is clamped to what lies after the start: with text "123", UserSelect(2, 5) gives
  // start 2, length 1.
  selLength_ = std::clamp(length, 0, size - selStart_);
}

bool MaskEdit::UserTypeChar(char c) {
  if (!Enabled()) return false;
  EndTyping();
  if (!((c >= '0' && c <= '9') || c == blank_)) return false;
  std::string text = text_;
  // The selection lies inside the text, because SetText and UserSelect keep start + length <=
  // size.
  std::fill_n(text.begin() + selStart_, selLength_, blank_);
  const size_t at = static_cast<size_t>(selStart_);
  // The character goes over the one at the cursor. At the end it is appended only while there is
  // room; a full box at its end refuses it.
  if (at < text.size())
    text[at] = c;
  else if (static_cast<int>(text.size()) < positions_)
    text.push_back(c);
  else
    return false;
  return TakeEdit(text, selStart_ + 1);
}

bool MaskEdit::UserKeyDown(int key) {
  if (!Enabled() || (key != Key::Back && key != Key::Delete)) return false;
  EndTyping();
  std::string text = text_;
  int cursor = selStart_;
  if (selLength_ > 0) {
    std::fill_n(text.begin() + selStart_, selLength_, blank_);
  } else if (key == Key::Back) {
    if (cursor == 0) return false;
    // Back moves the cursor onto the blanked character; Delete leaves the cursor where it is.
    text[static_cast<size_t>(--cursor)] = blank_;
  } else {
    if (cursor >= static_cast<int>(text.size())) return false;
    text[static_cast<size_t>(cursor)] = blank_;
  }
  return TakeEdit(text, cursor);
}

bool MaskEdit::TakeEdit(std::string text, int cursor) {
  // A text longer than the mask loses blanks from its padded side first (the left when
  // right-aligned), then from the other end. Example: right-aligned, 5 positions, "   123" drops
  // index 0 to give "  123". The loop stops when neither end is blank.
  while (static_cast<int>(text.size()) > positions_) {
    const size_t padded = rightAligned_ ? 0 : text.size() - 1;
    const size_t other = rightAligned_ ? text.size() - 1 : 0;
    const size_t drop = text[padded] == blank_ ? padded : text[other] == blank_ ? other : text.npos;
    if (drop == text.npos) break;
    text.erase(drop, 1);
    // Keeps the cursor on the same character after a character before it is removed.
    if (static_cast<int>(drop) < cursor) --cursor;
  }
  if (!Fits(text)) return false;
  const bool changed = text != text_;
  text_ = text;
  selStart_ = std::clamp(cursor, 0, static_cast<int>(text_.size()));
  selLength_ = 0;
  // An unchanged text still moves the cursor and clears the selection, but fires nothing.
  if (!changed) return true;
  Changed();
  Fire(OnChange);
  return true;
}

}  // namespace toolkit
