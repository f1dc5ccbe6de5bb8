// A one-line edit box whose typing is held to an edit mask. Only the masks of digits
// are known: "!99999;1; " is up to five digits, blanks for missing ones ('!' marks
// the box right-aligned, the third field is the blank character); '0' is a digit
// position as '9' is. A key typed goes over the character at the cursor, as in a mask
// edit, instead of pushing the others along: a full box takes typing anywhere but at
// its end.
#pragma once

#include <string>

#include "toolkit/Control.h"

namespace toolkit {

class MaskEdit : public Control {
 public:
  MaskEdit(Form* form, Control* parent, std::string name);

  const std::string& Text() const { return text_; }
  // From code the text is kept whole, whatever the mask says; no OnChange. The cursor
  // goes to the text's end.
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

  // The cursor, and the characters selected from it (0: none).
  int SelStart() const { return selStart_; }
  int SelLength() const { return selLength_; }
  // A person put the cursor at `start` and selected `length` characters from it; held
  // to the text. Fires nothing.
  void UserSelect(int start, int length = 0);
  // A person typed `c`: a selection is blanked first; then `c` goes over the character
  // at the cursor (or after the last one while the box has room) and the cursor moves
  // on. OnChange fires when the text changed. Returns false when the mask refused it (a
  // character that is no digit nor the blank, a full box at its end): nothing changes.
  bool UserTypeChar(char c);
  // A person pressed Back or Delete: a selection is blanked; else Back blanks the
  // character before the cursor and moves onto it, Delete the one at the cursor. Any
  // other key does nothing. Returns false when nothing changed.
  bool UserKeyDown(int key);

 private:
  // A person's edit left `text` and the cursor at `cursor`: a text from code too long for
  // the mask loses blanks on its padded side, then it must fit.
  bool TakeEdit(std::string text, int cursor);

  std::string text_;
  int selStart_ = 0;
  int selLength_ = 0;
  std::string mask_;
  int positions_ = 0;
  char blank_ = ' ';
  bool rightAligned_ = false;
};

}  // namespace toolkit
