// A multi-line text box that the program fills line by line (the raw text display).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "toolkit/Control.h"

namespace toolkit {

enum class ScrollBars { None, Horizontal, Vertical, Both };

// How the lines changed since a view last took the changes: the lines it shows lost
// `removedAtFront` lines at their front and then gained `addedAtEnd` lines at their end,
// the last lines of the memo now; or, when `all`, anything else.
struct LineChanges {
  bool all = false;
  int removedAtFront = 0;
  int addedAtEnd = 0;
  bool None() const { return !all && removedAtFront == 0 && addedAtEnd == 0; }
};

// Lines from code fire nothing. Text is UTF-8; lengths count characters, not bytes (a
// byte shown as Latin-1 is one character however many bytes UTF-8 needs for it).
// MaxLength bounds what a person may type or paste, as in the form library this
// follows; lines the program adds are never cut or pushed out by it: the program keeps
// its own count of lines. A memo here takes no typing, so the bound is carried for the
// design only.
class Memo : public Control {
 public:
  Memo(Form* form, Control* parent, std::string name);
  const std::vector<std::string>& Lines() const { return lines_; }
  int LineCount() const { return static_cast<int>(lines_.size()); }
  void AddLine(const std::string& line);
  // Index outside the lines: nothing.
  void DeleteLine(int index);
  void Clear();
  // The characters held, each line end counted as two (CR LF).
  size_t TextLength() const;

  // For the view, which follows the lines change by change (a memo the program fills
  // line by line is told of each line): what changed since the last take, and from now
  // on nothing. A new memo's lines are all changed.
  LineChanges TakeLineChanges();

  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool r);
  ScrollBars GetScrollBars() const { return scrollBars_; }
  void SetScrollBars(ScrollBars s);
  // A memo that cannot scroll sideways wraps a line longer than its box at the box's
  // width, as in the form library this follows, so that every character of it shows.
  bool WrapsLines() const {
    return scrollBars_ != ScrollBars::Horizontal && scrollBars_ != ScrollBars::Both;
  }
  // The form library honoured a right-to-left reading order only under a right-to-left
  // system locale; a view draws every memo left to right, each character where it came.
  bool RightToLeftReading() const { return rightToLeft_; }
  void SetRightToLeftReading(bool r);
  // 0: no bound.
  size_t MaxLength() const { return maxLength_; }
  void SetMaxLength(size_t n);

 private:
  std::vector<std::string> lines_;
  LineChanges lineChanges_{.all = true};
  bool readOnly_ = false;
  ScrollBars scrollBars_ = ScrollBars::None;
  bool rightToLeft_ = false;
  size_t maxLength_ = 0;
};

}  // namespace toolkit
