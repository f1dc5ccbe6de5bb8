#include "toolkit/Memo.h"

#include <algorithm>

#include "toolkit/Color.h"

namespace toolkit {

namespace {
constexpr size_t kLineEnd = 2;  // CR LF

// Every byte but a UTF-8 continuation byte starts a character.
size_t Utf8Length(const std::string& text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}
}  // namespace

Memo::Memo(Form* form, Control* parent, std::string name)
    : Control(Kind::Memo, form, parent, name) {
  SetColor(Color::clWindow);
}

void Memo::AddLine(const std::string& line) {
  lines_.push_back(line);
  ++lineChanges_.addedAtEnd;
  Changed();
}

void Memo::DeleteLine(int index) {
  if (index < 0 || index >= LineCount()) return;
  // The lines the view has not taken yet are the last ones: one of them going is one
  // line less to add; of the lines the view shows, only the first can go by itself.
  const int shown = LineCount() - lineChanges_.addedAtEnd;
  if (index >= shown)
    --lineChanges_.addedAtEnd;
  else if (index == 0)
    ++lineChanges_.removedAtFront;
  else
    lineChanges_.all = true;
  lines_.erase(lines_.begin() + index);
  Changed();
}

void Memo::Clear() {
  if (lines_.empty()) return;
  lines_.clear();
  lineChanges_ = {.all = true};
  Changed();
}

LineChanges Memo::TakeLineChanges() {
  const LineChanges taken = lineChanges_;
  lineChanges_ = {};
  return taken;
}

size_t Memo::TextLength() const {
  size_t n = 0;
  for (const std::string& l : lines_) n += Utf8Length(l) + kLineEnd;
  return n;
}

void Memo::SetReadOnly(bool r) {
  Set(readOnly_, r);
}

void Memo::SetScrollBars(ScrollBars s) {
  Set(scrollBars_, s);
}

void Memo::SetRightToLeftReading(bool r) {
  Set(rightToLeft_, r);
}

void Memo::SetMaxLength(size_t n) {
  Set(maxLength_, n);
}

}  // namespace toolkit
