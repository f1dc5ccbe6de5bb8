// The control kinds the windows use.
#pragma once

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
  // The chosen item's text, "" when none.
  std::string Text() const;
  // Shown, greyed, while nothing is chosen.
  const std::string& DesignText() const { return designText_; }
  void SetDesignText(const std::string& text);

  Handler OnChange;
  // A person's choice: sets it and fires OnChange, also for the same item again.
  void UserChoose(int index);

 private:
  std::vector<std::string> items_;
  int itemIndex_ = -1;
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

class ListBox : public Control {
 public:
  ListBox(Form* form, Control* parent, std::string name);
  const std::vector<std::string>& Items() const { return items_; }
  int Count() const { return static_cast<int>(items_.size()); }
  void Add(const std::string& item);
  void Clear();
  void SetItems(std::vector<std::string> items);
  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool m);
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int index);
  bool Selected(int index) const;
  void SetSelected(int index, bool selected);

  // A person's click on an item (-1: on no item): selects it (toggles it in a
  // multi-select list) and fires OnClick.
  void UserSelect(int index);

 private:
  std::vector<std::string> items_;
  std::vector<bool> selected_;
  bool multiSelect_ = false;
  int itemIndex_ = -1;
};

class TabSheet : public Control {
 public:
  TabSheet(Form* form, Control* parent, std::string name)
      : Control(Kind::TabSheet, form, parent, name) {}
  bool TabVisible() const { return tabVisible_; }
  // Hiding the active page's tab makes the next visible page active (after it, else
  // the first), or none when no tab is left; no OnChange.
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
