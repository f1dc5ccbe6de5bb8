// A multi-line text box that the program fills line by line (the raw text display).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "toolkit/Control.h"

namespace toolkit {

enum class ScrollBars { None, Horizontal, Vertical, Both };

// Lines from code fire nothing. MaxLength bounds what the memo holds, each line end
// counted as two characters (CR LF): a line added past it pushes the oldest lines out,
// so the newest text always shows; a single line longer than the bound is cut.
class Memo : public Control {
 public:
  Memo(Form* form, Control* parent, std::string name);
  const std::vector<std::string>& Lines() const { return lines_; }
  int LineCount() const { return static_cast<int>(lines_.size()); }
  void AddLine(const std::string& line);
  // Index outside the lines: nothing.
  void DeleteLine(int index);
  void Clear();
  // The characters held, line ends included.
  size_t TextLength() const;

  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool r);
  ScrollBars GetScrollBars() const { return scrollBars_; }
  void SetScrollBars(ScrollBars s);
  bool RightToLeftReading() const { return rightToLeft_; }
  void SetRightToLeftReading(bool r);
  // 0: no bound.
  size_t MaxLength() const { return maxLength_; }
  void SetMaxLength(size_t n);

 private:
  void Trim();

  std::vector<std::string> lines_;
  bool readOnly_ = false;
  ScrollBars scrollBars_ = ScrollBars::None;
  bool rightToLeft_ = false;
  size_t maxLength_ = 0;
};

}  // namespace toolkit
