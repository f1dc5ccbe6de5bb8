#include "toolkit/Controls.h"

#include <algorithm>

namespace toolkit {

void Label::SetAlignment(Alignment a) {
  if (alignment_ == a) return;
  alignment_ = a;
  Changed();
}

void Label::SetTransparent(bool t) {
  if (transparent_ == t) return;
  transparent_ = t;
  Changed();
}

ComboBox::ComboBox(Form* form, Control* parent, std::string name)
    : Control(Kind::ComboBox, form, parent, name) {
  SetColor(Color::clWindow);
}

void ComboBox::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  itemIndex_ = -1;
  Changed();
}

void ComboBox::SetItemIndex(int index) {
  if (index < 0 || index >= Count()) index = -1;
  if (index == itemIndex_) return;
  itemIndex_ = index;
  Changed();
}

std::string ComboBox::Text() const {
  return itemIndex_ >= 0 ? items_[itemIndex_] : std::string();
}

void ComboBox::UserChoose(int index) {
  if (!Enabled() || index < 0 || index >= Count()) return;
  SetItemIndex(index);
  Fire(OnChange);
}

ListBox::ListBox(Form* form, Control* parent, std::string name)
    : Control(Kind::ListBox, form, parent, name) {
  SetColor(Color::clWindow);
}

void ListBox::Add(const std::string& item) {
  items_.push_back(item);
  selected_.push_back(false);
  Changed();
}

void ListBox::Clear() {
  if (items_.empty() && itemIndex_ == -1) return;
  items_.clear();
  selected_.clear();
  itemIndex_ = -1;
  Changed();
}

void ListBox::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  selected_.assign(items_.size(), false);
  itemIndex_ = -1;
  Changed();
}

void ListBox::SetMultiSelect(bool m) {
  if (multiSelect_ == m) return;
  multiSelect_ = m;
  Changed();
}

void ListBox::SetItemIndex(int index) {
  if (index < 0 || index >= Count()) index = -1;
  itemIndex_ = index;
  if (!multiSelect_) {
    std::fill(selected_.begin(), selected_.end(), false);
    if (index >= 0) selected_[index] = true;
  }
  Changed();
}

bool ListBox::Selected(int index) const {
  return index >= 0 && index < Count() && selected_[index];
}

void ListBox::SetSelected(int index, bool selected) {
  if (index < 0 || index >= Count()) return;
  if (!multiSelect_) {
    SetItemIndex(selected ? index : -1);
    return;
  }
  selected_[index] = selected;
  Changed();
}

void ListBox::UserSelect(int index) {
  if (!Enabled()) return;
  if (index >= Count()) index = -1;
  if (multiSelect_ && index >= 0) {
    itemIndex_ = index;
    selected_[index] = !selected_[index];
    Changed();
  } else {
    SetItemIndex(index);
  }
  Fire(OnClick);
}

void TabSheet::SetTabVisible(bool v) {
  if (tabVisible_ == v) return;
  tabVisible_ = v;
  Changed();
}

std::vector<TabSheet*> PageControl::Pages() const {
  std::vector<TabSheet*> pages;
  for (Control* c : Children())
    if (c->GetKind() == Kind::TabSheet) pages.push_back(static_cast<TabSheet*>(c));
  return pages;
}

int PageControl::ActivePageIndex() const {
  auto pages = Pages();
  for (size_t i = 0; i < pages.size(); ++i)
    if (pages[i] == active_) return static_cast<int>(i);
  return -1;
}

void PageControl::SetActivePage(TabSheet* page) {
  if (page == active_) return;
  active_ = page;
  Changed();
}

void PageControl::SetHotTrack(bool h) {
  if (hotTrack_ == h) return;
  hotTrack_ = h;
  Changed();
}

void PageControl::SetMultiLine(bool m) {
  if (multiLine_ == m) return;
  multiLine_ = m;
  Changed();
}

void PageControl::UserChoosePage(int index) {
  auto pages = Pages();
  if (!Enabled() || index < 0 || index >= static_cast<int>(pages.size())) return;
  if (!pages[index]->TabVisible() || pages[index] == active_) return;
  SetActivePage(pages[index]);
  Fire(OnChange);
}

void MenuItem::SetChecked(bool c) {
  if (checked_ == c) return;
  checked_ = c;
  Changed();
}

Timer::Timer(Form* form, Control* parent, std::string name)
    : Control(Kind::Timer, form, parent, name) {}

void Timer::SetInterval(int ms) {
  if (interval_ == ms) return;
  interval_ = ms;
  Changed();
}

void Timer::Tick() {
  if (!Enabled()) return;
  Fire(OnTimer);
}

}  // namespace toolkit
