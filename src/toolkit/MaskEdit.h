// A one-line edit box whose typing is held to an edit mask. Only the masks of digits
// are known: "!99999;1; " is up to five digits, blanks for missing ones ('!' marks
// the box right-aligned, the third field is the blank character); '0' is a digit
// position as '9' is.
#pragma once

#include <string>

#include "toolkit/Control.h"

namespace toolkit {

class MaskEdit : public Control {
 public:
  MaskEdit(Form* form, Control* parent, std::string name);

  const std::string& Text() const { return text_; }
  // From code the text is kept whole, whatever the mask says; no OnChange.
  void SetText(const std::string& text);
  const std::string& EditMask() const { return mask_; }
  void SetEditMask(const std::string& mask);
  // How many characters the mask has room for.
  int Positions() const { return positions_; }
  // The character that stands for a missing digit.
  char BlankChar() const { return blank_; }
  bool RightAligned() const { return rightAligned_; }
  // True when a person could leave `text` in the box: at most Positions() characters,
  // each a digit or the blank character.
  bool Fits(const std::string& text) const;

  Handler OnChange;
  // A person's typing left `text` in the box: when it fits the mask and differs, it
  // becomes the text and OnChange fires. Returns false when the mask refused it (the
  // box keeps its text).
  bool UserType(const std::string& text);

 private:
  std::string text_;
  std::string mask_;
  int positions_ = 0;
  char blank_ = ' ';
  bool rightAligned_ = false;
};

}  // namespace toolkit
