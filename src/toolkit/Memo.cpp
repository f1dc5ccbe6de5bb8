#include "toolkit/Memo.h"

#include "toolkit/Color.h"

namespace toolkit {

namespace {
constexpr size_t kLineEnd = 2;  // CR LF
}  // namespace

Memo::Memo(Form* form, Control* parent, std::string name)
    : Control(Kind::Memo, form, parent, name) {
  SetColor(Color::clWindow);
}

void Memo::AddLine(const std::string& line) {
  lines_.push_back(line);
  Trim();
  Changed();
}

void Memo::DeleteLine(int index) {
  if (index < 0 || index >= LineCount()) return;
  lines_.erase(lines_.begin() + index);
  Changed();
}

void Memo::Clear() {
  if (lines_.empty()) return;
  lines_.clear();
  Changed();
}

size_t Memo::TextLength() const {
  size_t n = 0;
  for (const std::string& l : lines_) n += l.size() + kLineEnd;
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
  if (n == maxLength_) return;
  maxLength_ = n;
  Trim();
  Changed();
}

void Memo::Trim() {
  if (maxLength_ == 0) return;
  size_t length = TextLength();
  size_t drop = 0;
  while (length > maxLength_ && lines_.size() - drop > 1)
    length -= lines_[drop++].size() + kLineEnd;
  lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(drop));
  if (length > maxLength_) {
    std::string& only = lines_.front();
    only.resize(maxLength_ > kLineEnd ? maxLength_ - kLineEnd : 0);
  }
}

}  // namespace toolkit
