// The control kinds the windows use.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/Control.h"

namespace toolkit {

class Label : public Control {
 public:
  Label(Form* form, Control* parent, std::string name) : Control(Kind::Label, form, parent, name) {}
  // A right-aligned label keeps its right edge when its text grows or shrinks.
  Alignment GetAlignment() const { return alignment_; }
  void SetAlignment(Alignment a);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool t);

 private:
  Alignment alignment_ = Alignment::Left;
  bool transparent_ = true;
};

class Button : public Control {
 public:
  Button(Form* form, Control* parent, std::string name)
      : Control(Kind::Button, form, parent, name) {}
};

class Panel : public Control {
 public:
  Panel(Form* form, Control* parent, std::string name) : Control(Kind::Panel, form, parent, name) {}
};

class GroupBox : public Control {
 public:
  GroupBox(Form* form, Control* parent, std::string name)
      : Control(Kind::GroupBox, form, parent, name) {}
};

class ComboBox : public Control {
 public:
  ComboBox(Form* form, Control* parent, std::string name);
  const std::vector<std::string>& Items() const { return items_; }
  void SetItems(std::vector<std::string> items);  // ItemIndex becomes -1
  int Count() const { return static_cast<int>(items_.size()); }
  // -1 when nothing is chosen.
  int ItemIndex() const { return itemIndex_; }
  // From code: no OnChange. An index outside the items chooses nothing (-1).
  void SetItemIndex(int index);
  // The chosen item's text; else what a person typed, "" when nothing.
  std::string Text() const;
  // Whether a person may type a text of their own as well as choose an item; set it
  // before the window is first shown.
  bool Editable() const { return editable_; }
  void SetEditable(bool e);
  // Shown, greyed, while nothing is chosen.
  const std::string& DesignText() const { return designText_; }
  void SetDesignText(const std::string& text);

  Handler OnChange;
  // A person's choice: sets it and fires OnChange, also for the same item again.
  void UserChoose(int index);
  // A person typed `text` (editable only): equal to an item's text it chooses that
  // item, any other text chooses none; fires OnChange.
  void UserType(const std::string& text);

 private:
  std::vector<std::string> items_;
  int itemIndex_ = -1;
  bool editable_ = false;
  std::string typed_;
  std::string designText_;
};

// A check box: Checked from code fires nothing; a person's click toggles it, then fires
// OnClick.
class CheckBox : public Control {
 public:
  CheckBox(Form* form, Control* parent, std::string name)
      : Control(Kind::CheckBox, form, parent, name) {}
  bool Checked() const { return checked_; }
  void SetChecked(bool c);
  void UserClick() override;

 private:
  bool checked_ = false;
};

// Key codes of a key press, as the original library numbered them (letters are their
// capitals, digits their characters).
struct Key {
  static constexpr int Back = 8;
  static constexpr int Tab = 9;
  static constexpr int Return = 13;
  static constexpr int Escape = 27;
  static constexpr int Space = 32;
  static constexpr int PageUp = 33;
  static constexpr int PageDown = 34;
  static constexpr int End = 35;
  static constexpr int Home = 36;
  static constexpr int Left = 37;
  static constexpr int Up = 38;
  static constexpr int Right = 39;
  static constexpr int Down = 40;
  static constexpr int Insert = 45;
  static constexpr int Delete = 46;
  static constexpr int F1 = 112;  // F1 .. F12 follow on
};

// A key pressed in a control; the handler sets `key` to 0 to keep it from the control.
using KeyHandler = std::function<void(Control* sender, int& key)>;

class UpDown;

// A one-line edit box. Text from code fires nothing; a person's typing fires OnChange on
// every change of the text. An up-down may be associated with it (UpDown::SetAssociate).
class Edit : public Control {
 public:
  Edit(Form* form, Control* parent, std::string name);
  ~Edit() override;
  const std::string& Text() const { return text_; }
  // From code: no OnChange, and an associated up-down keeps its position.
  void SetText(const std::string& text);
  // Typed characters are shown as bullets.
  bool PasswordEcho() const { return passwordEcho_; }
  void SetPasswordEcho(bool on);
  // The up-down this edit is the associate of, if any.
  UpDown* AssociatedUpDown() const { return upDown_; }

  Handler OnChange;
  KeyHandler OnKeyDown;
  // A person's typing left `text` in the box: when it differs, it becomes the text, an
  // associated up-down takes it as its position when it is a whole number in its range,
  // then OnChange fires. Other text stays in the box until the person leaves it.
  void UserType(const std::string& text);
  // A person pressed `key` in the box: fires OnKeyDown; returns the key that is left
  // for the box (0: the handler swallowed it). Nothing happens when disabled.
  int UserKeyDown(int key);
  // A person left the box (the keyboard focus went to another control of the window,
  // or a person acted on one): an associated up-down's edit shows its position again
  // when the typed text was not a whole number in its range, and OnChange fires when
  // the text changed. What the window shows is then the value a handler reads.
  void UserLeave();

 private:
  friend class UpDown;
  // The up-down of a person's click rewrote the text: OnChange fires when it changed.
  void TypeFromUpDown(const std::string& text);

  std::string text_;
  bool passwordEcho_ = false;
  UpDown* upDown_ = nullptr;
};

enum class UDButton { Up, Down };
using UDClickHandler = std::function<void(Control* sender, UDButton button)>;

// Two arrow buttons that step a position, optionally shown in an associated edit.
// A position from code is held as given (also outside Min..Max) and rewrites the edit's
// text, firing nothing; a person's click steps by Increment and stays within Min..Max
// (no wrap).
class UpDown : public Control {
 public:
  UpDown(Form* form, Control* parent, std::string name)
      : Control(Kind::UpDown, form, parent, name) {}
  ~UpDown() override;
  int32_t Min() const { return min_; }
  // Changing the range never moves the position.
  void SetMin(int32_t v);
  int32_t Max() const { return max_; }
  void SetMax(int32_t v);
  int32_t Increment() const { return increment_; }
  void SetIncrement(int32_t v);
  int32_t Position() const { return position_; }
  // Also rewrites the associated edit's text (to the decimal position); fires nothing.
  void SetPosition(int32_t v);
  Edit* Associate() const { return associate_; }
  // The edit shows the position from now on (its text is rewritten at once, firing
  // nothing); nullptr lets it go. An edit has at most one up-down.
  void SetAssociate(Edit* edit);

  // Shadows Control::OnClick: an up-down's click says which arrow.
  UDClickHandler OnClick;
  // A person's click on an arrow: the position steps from where it is held and is
  // clamped to Min..Max; the associated edit's text is rewritten and its OnChange fires
  // when the text changed; then OnClick fires, also when nothing moved at a limit.
  void UserClick(UDButton button);
  // A click on no arrow does nothing.
  void UserClick() override {}

 private:
  friend class Edit;
  // A person typed `text` into the associated edit.
  void FollowTypedText(const std::string& text);
  // The range's ends, whichever way round Min and Max were given.
  int64_t Low() const;
  int64_t High() const;

  int32_t min_ = 0;
  int32_t max_ = 100;
  int32_t increment_ = 1;
  int32_t position_ = 0;
  Edit* associate_ = nullptr;
};

// A list box. Each item may carry a number of the program's own (-1 when none was
// given), which stays with its item until the list is emptied or its items replaced.
class ListBox : public Control {
 public:
  ListBox(Form* form, Control* parent, std::string name);
  const std::vector<std::string>& Items() const { return items_; }
  int Count() const { return static_cast<int>(items_.size()); }
  void Add(const std::string& item, int number = -1);
  // The number item `index` carries; -1 for an index outside the items.
  int Number(int index) const;
  void Clear();
  void SetItems(std::vector<std::string> items);
  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool m);
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int index);
  bool Selected(int index) const;
  void SetSelected(int index, bool selected);

  // How a person's click (or Space, or a move of the keyboard's cursor) selects in a
  // multi-select list, as in every desktop list: the item alone (a plain click), the
  // one item added or removed (Ctrl), or the items from the anchor to it (Shift). The
  // anchor is the item last clicked without Shift.
  enum class SelectHow { Alone, Toggle, Range };
  // A person's click on an item (-1: on no item, which leaves the selection): selects it
  // as `how` says (a single-select list selects it alone whatever `how`), makes it the
  // item index and fires OnClick.
  void UserSelect(int index, SelectHow how = SelectHow::Alone);
  // Ctrl+A: selects every item of a multi-select list and fires OnClick; a single-select
  // list does nothing.
  void UserSelectAll();

 private:
  std::vector<std::string> items_;
  std::vector<int> numbers_;
  std::vector<bool> selected_;
  bool multiSelect_ = false;
  int itemIndex_ = -1;
  int anchor_ = -1;  // where a Shift+click's range starts; -1: none yet
};

// A framed group of radio buttons, one per item, at most one chosen.
class RadioGroup : public Control {
 public:
  RadioGroup(Form* form, Control* parent, std::string name)
      : Control(Kind::RadioGroup, form, parent, name) {}
  const std::vector<std::string>& Items() const { return items_; }
  void SetItems(std::vector<std::string> items);  // ItemIndex becomes -1
  int Count() const { return static_cast<int>(items_.size()); }
  // -1 when no item is chosen.
  int ItemIndex() const { return itemIndex_; }
  // From code, firing nothing: an index above the last item chooses the last, one below
  // -1 chooses none.
  void SetItemIndex(int index);

  // A person's click on item `index`: chooses it and fires OnClick (also for the item
  // already chosen); an index outside the items does nothing.
  void UserChoose(int index);

 private:
  std::vector<std::string> items_;
  int itemIndex_ = -1;
};

// A progress bar. The position is held as written, also outside Min..Max; the bar
// shows it clamped to the range.
class ProgressBar : public Control {
 public:
  ProgressBar(Form* form, Control* parent, std::string name)
      : Control(Kind::ProgressBar, form, parent, name) {}
  int32_t Min() const { return min_; }
  void SetMin(int32_t v);
  int32_t Max() const { return max_; }
  void SetMax(int32_t v);
  int32_t Position() const { return position_; }
  void SetPosition(int32_t v);
  // Drawn as one continuous bar rather than in blocks.
  bool Smooth() const { return smooth_; }
  void SetSmooth(bool s);

 private:
  int32_t min_ = 0;
  int32_t max_ = 100;
  int32_t position_ = 0;
  bool smooth_ = false;
};

class TabSheet : public Control {
 public:
  TabSheet(Form* form, Control* parent, std::string name)
      : Control(Kind::TabSheet, form, parent, name) {}
  bool TabVisible() const { return tabVisible_; }
  // Hiding the active page's tab makes the next visible page active (after it, else
  // the first), or none when no tab is left; showing a tab while none is active makes
  // its page active. No OnChange either way.
  void SetTabVisible(bool v);

 private:
  bool tabVisible_ = true;
};

class PageControl : public Control {
 public:
  PageControl(Form* form, Control* parent, std::string name)
      : Control(Kind::PageControl, form, parent, name) {}
  // The tab sheets, in page order.
  std::vector<TabSheet*> Pages() const;
  int PageCount() const { return static_cast<int>(Pages().size()); }
  TabSheet* ActivePage() const { return active_; }
  int ActivePageIndex() const;
  // From code: no OnChange.
  void SetActivePage(TabSheet* page);
  bool HotTrack() const { return hotTrack_; }
  void SetHotTrack(bool h);
  bool MultiLine() const { return multiLine_; }
  void SetMultiLine(bool m);

  Handler OnChange;
  // A person's click on a tab: fires OnChange when the page changes.
  void UserChoosePage(int index);

 private:
  TabSheet* active_ = nullptr;
  bool hotTrack_ = false;
  bool multiLine_ = false;
};

// A menu bar: its children are the top-level MenuItems.
class MainMenu : public Control {
 public:
  MainMenu(Form* form, Control* parent, std::string name)
      : Control(Kind::MainMenu, form, parent, name) {}
};

// A menu item; its children form its submenu. The caption "-" is a separator.
// Checked is a plain property: a click never toggles it; the handler sets it.
class MenuItem : public Control {
 public:
  MenuItem(Form* form, Control* parent, std::string name)
      : Control(Kind::MenuItem, form, parent, name) {}
  bool Checked() const { return checked_; }
  void SetChecked(bool c);
  bool IsSeparator() const { return Caption() == "-"; }

 private:
  bool checked_ = false;
};

class Timer : public Control {
 public:
  Timer(Form* form, Control* parent, std::string name);
  int Interval() const { return interval_; }
  void SetInterval(int ms);
  // Timers are components: Enabled decides whether they run.
  Handler OnTimer;
  // Runs one event as the event loop would: nothing when disabled.
  void Tick();

 private:
  int interval_ = 1000;
};

}  // namespace toolkit
