/*
 * Implements the state rules of each control kind. A setter called from code changes state and at
 * most tells the view. Each User... method checks Enabled, calls EndTyping, changes state, then
 * fires the kind's event through Fire or Dispatch. gTypingIn records the edit a person is typing
 * into; EndTyping, Edit's User methods and UpDown::UserClick keep it up to date. Edit::upDown_ and
 * UpDown::associate_ point at each other, and SetAssociate and both destructors keep the two
 * matched.
 */
#include "toolkit/Controls.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace toolkit {

namespace {
// The edit a person typed into last and has not left yet.
Edit* gTypingIn = nullptr;
}  // namespace

// UserLeave clears gTypingIn before it can fire OnChange, so a handler that acts elsewhere finds
// no edit being typed into.
void EndTyping() {
  if (Edit* edit = gTypingIn) edit->UserLeave();
}

void Label::SetAlignment(Alignment a) {
  Set(alignment_, a);
}

void Label::SetTransparent(bool t) {
  Set(transparent_, t);
}

ComboBox::ComboBox(Form* form, Control* parent, std::string name)
    : Control(Kind::ComboBox, form, parent, name) {
  // Starts on the window colour instead of the button face the base gives.
  SetColor(Color::clWindow);
}

void ComboBox::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  // Replacing the items drops both the choice and any typed text, and reports even when the list
  // is equal.
  itemIndex_ = -1;
  typed_.clear();
  Changed();
}

void ComboBox::SetItemIndex(int index) {
  // An out-of-range index, such as 5 in a three-item list, becomes -1 instead of failing.
  if (index < 0 || index >= Count()) index = -1;
  const bool hadTyped = !typed_.empty();
  typed_.clear();
  // Set below reports only a changed index, so when the index stays but typed text is dropped the
  // view still needs one refresh to clear it.
  if (hadTyped && index == itemIndex_) Changed();  // the typed text goes from the view
  Set(itemIndex_, index);
}

void ComboBox::SetEditable(bool e) {
  Set(editable_, e);
}

void ComboBox::SetDesignText(const std::string& text) {
  Set(designText_, text);
}

std::string ComboBox::Text() const {
  // typed_ counts only while nothing is chosen; SetItemIndex clears it, so a chosen item and typed
  // text never coexist.
  return itemIndex_ >= 0 ? items_[itemIndex_] : typed_;
}

void ComboBox::UserChoose(int index) {
  // Choosing the chosen item again still fires OnChange; only a disabled box or an index outside
  // the items is ignored.
  if (!Enabled() || index < 0 || index >= Count()) return;
  EndTyping();
  SetItemIndex(index);
  Fire(OnChange);
}

void ComboBox::UserType(const std::string& text) {
  if (!Enabled() || !editable_) return;
  EndTyping();
  const auto match = std::find(items_.begin(), items_.end(), text);
  // A matching text chooses its item: typing "B" into {"A","B"} gives index 1. Any other text
  // gives -1 and is stored in typed_ after SetItemIndex has cleared it.
  SetItemIndex(match == items_.end() ? -1 : static_cast<int>(match - items_.begin()));
  if (match == items_.end()) typed_ = text;
  // Reported again because typed_ changed after SetItemIndex made its own report.
  Changed();
  Fire(OnChange);
}

ListBox::ListBox(Form* form, Control* parent, std::string name)
    : Control(Kind::ListBox, form, parent, name) {
  SetColor(Color::clWindow);
}

// items_, numbers_ and selected_ keep one length: Add, Clear and SetItems each change all three.
void ListBox::Add(const std::string& item, int number) {
  items_.push_back(item);
  numbers_.push_back(number);
  selected_.push_back(false);
  Changed();
}

void ListBox::Clear() {
  if (items_.empty() && itemIndex_ == -1) return;
  items_.clear();
  numbers_.clear();
  selected_.clear();
  itemIndex_ = -1;
  anchor_ = -1;
  Changed();
}

void ListBox::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  // Replaced items carry no number (-1) and start unselected.
  numbers_.assign(items_.size(), -1);
  selected_.assign(items_.size(), false);
  itemIndex_ = -1;
  anchor_ = -1;
  Changed();
}

void ListBox::SetMultiSelect(bool m) {
  Set(multiSelect_, m);
}

void ListBox::SetItemIndex(int index) {
  if (index < 0 || index >= Count()) index = -1;
  itemIndex_ = index;
  // In a single-select list the selection follows the index; a multi-select list keeps its
  // selection and moves only the index.
  if (!multiSelect_) {
    std::fill(selected_.begin(), selected_.end(), false);
    if (index >= 0) selected_[index] = true;
  }
  Changed();
}

int ListBox::Number(int index) const {
  return index >= 0 && index < Count() ? numbers_[index] : -1;
}

bool ListBox::Selected(int index) const {
  return index >= 0 && index < Count() && selected_[index];
}

void ListBox::SetSelected(int index, bool selected) {
  if (index < 0 || index >= Count()) return;
  if (!multiSelect_) {
    // A single-select list goes through SetItemIndex so that selection and index stay one.
    // Deselecting any item, even one that is not the current one, sets the index to -1.
    SetItemIndex(selected ? index : -1);
    return;
  }
  selected_[index] = selected;
  Changed();
}

void ListBox::UserSelect(int index, SelectHow how) {
  if (!Enabled()) return;
  EndTyping();
  // An index past the end counts as a click on no item, which in a multi-select list moves the
  // index to -1 and leaves the selection.
  if (index >= Count()) index = -1;
  if (!multiSelect_ || index < 0) {
    SetItemIndex(index);
    Fire(OnClick);
    return;
  }
  // A Shift+click with no anchor yet acts as a plain click, which then sets the anchor.
  if (how == SelectHow::Range && anchor_ < 0) how = SelectHow::Alone;
  switch (how) {
    case SelectHow::Alone:
      std::fill(selected_.begin(), selected_.end(), false);
      selected_[index] = true;
      anchor_ = index;
      break;
    case SelectHow::Toggle:
      selected_[index] = !selected_[index];
      anchor_ = index;
      break;
    // Range keeps the anchor, so Shift+clicks pivot on it: with anchor 2, a click on 5 selects
    // 2..5, and a later click on 0 selects 0..2.
    case SelectHow::Range:
      for (int i = 0; i < Count(); ++i)
        selected_[i] = i >= std::min(anchor_, index) && i <= std::max(anchor_, index);
      break;
  }
  // The clicked item becomes the index even when Toggle has just deselected it.
  itemIndex_ = index;
  Changed();
  Fire(OnClick);
}

void ListBox::UserSelectAll() {
  if (!Enabled() || !multiSelect_) return;
  EndTyping();
  std::fill(selected_.begin(), selected_.end(), true);
  Changed();
  Fire(OnClick);
}

void RadioGroup::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  itemIndex_ = -1;
  Changed();
}

void RadioGroup::SetItemIndex(int index) {
  // With three items, 7 becomes 2 and -5 becomes -1; an empty list clamps to -1..-1, so every
  // index gives -1.
  Set(itemIndex_, std::clamp(index, -1, Count() - 1));
}

// OnClick fires even when the index did not change; Set then reports nothing.
void RadioGroup::UserChoose(int index) {
  if (!Enabled() || index < 0 || index >= Count()) return;
  EndTyping();
  SetItemIndex(index);
  Fire(OnClick);
}

void ProgressBar::SetMin(int32_t v) {
  Set(min_, v);
}

void ProgressBar::SetMax(int32_t v) {
  Set(max_, v);
}

void ProgressBar::SetPosition(int32_t v) {
  Set(position_, v);
}

void ProgressBar::SetSmooth(bool s) {
  Set(smooth_, s);
}

void TabSheet::SetTabVisible(bool v) {
  Set(tabVisible_, v);
  auto* pages = dynamic_cast<PageControl*>(Parent());
  if (!pages) return;
  // A page control that had every tab hidden shows the first tab that comes back.
  if (v) {
    // Showing a tab while no page is active makes its page active.
    if (!pages->ActivePage()) pages->SetActivePage(this);
    return;
  }
  if (pages->ActivePage() != this) return;
  const std::vector<TabSheet*> all = pages->Pages();
  const size_t here = static_cast<size_t>(pages->ActivePageIndex());
  TabSheet* next = nullptr;
  // Searches round from the active page: with four pages and page 2 active, it tries 3, 0 and 1.
  // If none is visible, next stays null and no page is active.
  for (size_t step = 1; step < all.size() && !next; ++step) {
    TabSheet* candidate = all[(here + step) % all.size()];
    if (candidate->TabVisible()) next = candidate;
  }
  pages->SetActivePage(next);
}

std::vector<TabSheet*> PageControl::Pages() const {
  std::vector<TabSheet*> pages;
  // Only tab sheets count, in the order they were constructed.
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
  Set(active_, page);
}

void PageControl::SetHotTrack(bool h) {
  Set(hotTrack_, h);
}

void PageControl::SetMultiLine(bool m) {
  Set(multiLine_, m);
}

void PageControl::UserChoosePage(int index) {
  auto pages = Pages();
  if (!Enabled() || index < 0 || index >= static_cast<int>(pages.size())) return;
  // A hidden tab, or the page already active, gives no OnChange and does not end typing.
  if (!pages[index]->TabVisible() || pages[index] == active_) return;
  EndTyping();
  SetActivePage(pages[index]);
  Fire(OnChange);
}

void CheckBox::SetChecked(bool c) {
  Set(checked_, c);
}

void CheckBox::UserClick() {
  if (!Enabled()) return;
  EndTyping();
  // Toggled before firing, so the handler reads the new state.
  SetChecked(!checked_);
  Fire(OnClick);
}

Edit::Edit(Form* form, Control* parent, std::string name)
    : Control(Kind::Edit, form, parent, name) {
  SetColor(Color::clWindow);
}

Edit::~Edit() {
  // Unlinks both sides so that neither the up-down nor gTypingIn keeps pointing at this edit.
  if (upDown_) upDown_->associate_ = nullptr;
  if (gTypingIn == this) gTypingIn = nullptr;
}

void Edit::SetText(const std::string& text) {
  Set(text_, text);
}

void Edit::SetPasswordEcho(bool on) {
  Set(passwordEcho_, on);
}

void Edit::UserType(const std::string& text) {
  // Unchanged text does nothing: no EndTyping and no event.
  if (!Enabled() || text == text_) return;
  // Typing on in the same edit keeps it current; moving to another edit ends typing in the
  // previous one first.
  if (gTypingIn != this) EndTyping();
  gTypingIn = this;
  SetText(text);
  // Runs before OnChange so that the handler sees the position already following the text.
  if (upDown_) upDown_->FollowTypedText(text_);
  Fire(OnChange);
}

int Edit::UserKeyDown(int key) {
  if (!Enabled()) return key;
  if (gTypingIn != this) EndTyping();
  // The key is passed by reference, so the handler may zero it; an exception goes to the error box
  // and the key is returned as it stands.
  if (OnKeyDown) Dispatch([&] { OnKeyDown(this, key); });
  return key;
}

void Edit::UserLeave() {
  if (gTypingIn == this) gTypingIn = nullptr;
  // Typed text such as "abc", or 500 in 0..100, reverts to the held position's digits; a valid
  // typed number already matches, so nothing fires.
  if (upDown_) TypeFromUpDown(std::to_string(upDown_->Position()));
}

void Edit::TypeFromUpDown(const std::string& text) {
  if (text == text_) return;
  SetText(text);
  Fire(OnChange);
}

namespace {

// The whole of `text` as a decimal integer (an optional minus sign, then digits only).
std::optional<int64_t> WholeNumber(const std::string& text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  // from_chars accepts a leading minus but no plus or spaces; the end check rejects trailing text
  // such as "12a", and an empty string fails.
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace

UpDown::~UpDown() {
  if (associate_) associate_->upDown_ = nullptr;
}

// A range given upside down still bounds the position.
int64_t UpDown::Low() const {
  return std::min(min_, max_);
}

int64_t UpDown::High() const {
  return std::max(min_, max_);
}

void UpDown::SetMin(int32_t v) {
  Set(min_, v);
}

void UpDown::SetMax(int32_t v) {
  Set(max_, v);
}

void UpDown::SetIncrement(int32_t v) {
  Set(increment_, v);
}

void UpDown::SetPosition(int32_t v) {
  Set(position_, v);
  // Goes through SetText, so the edit's OnChange does not fire.
  if (associate_) associate_->SetText(std::to_string(position_));
}

void UpDown::SetAssociate(Edit* edit) {
  if (edit == associate_) return;
  if (associate_) associate_->upDown_ = nullptr;
  // An up-down that had this edit lets it go, keeping each edit on at most one up-down.
  if (edit && edit->upDown_) edit->upDown_->associate_ = nullptr;
  associate_ = edit;
  if (!edit) return;
  edit->upDown_ = this;
  edit->SetText(std::to_string(position_));
}

void UpDown::UserClick(UDButton button) {
  if (!Enabled()) return;
  // Its own edit is rewritten from the position below, whatever was typed there.
  if (associate_ && gTypingIn == associate_)
    gTypingIn = nullptr;
  else
    EndTyping();
  // The step is taken in 64 bits so that it cannot overflow before the clamp.
  const int64_t step = button == UDButton::Up ? increment_ : -int64_t{increment_};
  // Low and High come from int32 values, so the clamped sum always fits: position 2147483647
  // stepped by 1 gives 2147483648, which clamps back to High.
  Set(position_, static_cast<int32_t>(std::clamp(position_ + step, Low(), High())));
  // Runs after the clamp, so the edit shows the clamped position; OnChange fires only when the
  // text differs.
  if (associate_) associate_->TypeFromUpDown(std::to_string(position_));
  // Fires even when the position stayed at a limit.
  if (OnClick) Dispatch([&] { OnClick(this, button); });
}

void UpDown::FollowTypedText(const std::string& text) {
  const std::optional<int64_t> value = WholeNumber(text);
  // Only a whole number in range moves the position: in 0..100, "42" gives 42, while "142" or "4x"
  // leave it for UserLeave to restore.
  if (value && *value >= Low() && *value <= High()) Set(position_, static_cast<int32_t>(*value));
}

void MenuItem::SetChecked(bool c) {
  Set(checked_, c);
}

Timer::Timer(Form* form, Control* parent, std::string name)
    : Control(Kind::Timer, form, parent, name) {}

void Timer::SetInterval(int ms) {
  Set(interval_, ms);
}

[[gnu::hot]] void Timer::Tick() {
  // A disabled timer ignores a tick that is still delivered.
  if (!Enabled()) return;
  Fire(OnTimer);
}

}  // namespace toolkit
