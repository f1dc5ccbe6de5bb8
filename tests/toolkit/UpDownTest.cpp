// The up-down and its associated edit: positions from code, a person's arrow clicks and
// typing, each rule as a table.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "support/ScriptedDialogs.h"
#include "toolkit/Toolkit.h"

namespace {

using namespace toolkit;

constexpr int32_t kLowest = std::numeric_limits<int32_t>::min();
constexpr int32_t kHighest = std::numeric_limits<int32_t>::max();

// An up-down with its edit, as `ReplaySpeedUD` and `ReplaySpeedEdit`; every event is
// written down with what its handler sees.
class UpDownTest : public ::testing::Test {
 protected:
  UpDownTest() {
    ud->SetMin(1);
    ud->SetMax(10);
    ud->SetPosition(6);
    ud->SetAssociate(edit);
    edit->OnChange = [this](Control*) {
      events.push_back("change:" + edit->Text() + "@" + std::to_string(ud->Position()));
    };
    ud->OnClick = [this](Control* sender, UDButton button) {
      EXPECT_EQ(sender, ud);
      events.push_back(std::string(button == UDButton::Up ? "up" : "down") + "@" +
                       std::to_string(ud->Position()));
    };
  }

  testsupport::ScriptedDialogs dialogs;
  Form form{"TTest"};
  Edit* edit = form.Add<Edit>(nullptr, "ReplaySpeedEdit");
  UpDown* ud = form.Add<UpDown>(nullptr, "ReplaySpeedUD");
  std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST(UpDown, StartsAsTheOriginalControlDid) {
  Form form("TTest");
  auto* ud = form.Add<UpDown>(nullptr, "UD");
  EXPECT_EQ(ud->Min(), 0);
  EXPECT_EQ(ud->Max(), 100);
  EXPECT_EQ(ud->Increment(), 1);
  EXPECT_EQ(ud->Position(), 0);
  EXPECT_EQ(ud->Associate(), nullptr);
}

TEST_F(UpDownTest, APositionFromCodeIsHeldAsGivenRewritesTheEditAndFiresNothing) {
  EXPECT_EQ(edit->Text(), "6") << "associating writes the position into the edit";
  EXPECT_EQ(edit->AssociatedUpDown(), ud);
  for (int32_t position : {7, 1, 10, 0, 11, -3, 1000, kLowest, kHighest}) {
    ud->SetPosition(position);
    EXPECT_EQ(ud->Position(), position);
    EXPECT_EQ(edit->Text(), std::to_string(position));
  }
  // The same position again still puts the edit right after a person typed into it.
  ud->SetPosition(4);
  edit->UserType("abc");
  events.clear();
  ud->SetPosition(4);
  EXPECT_EQ(edit->Text(), "4");
  EXPECT_TRUE(events.empty());
}

TEST_F(UpDownTest, AClickStepsFromTheHeldPositionWithinTheRange) {
  struct Case {
    int32_t min, max, increment, start;
    UDButton button;
    Events expected;
  };
  const UDButton up = UDButton::Up, down = UDButton::Down;
  const Case cases[] = {
      {1, 10, 1, 6, up, {"change:7@7", "up@7"}},
      {1, 10, 1, 6, down, {"change:5@5", "down@5"}},
      // At a limit nothing moves: the click still fires, the edit does not change.
      {1, 10, 1, 10, up, {"up@10"}},
      {1, 10, 1, 1, down, {"down@1"}},
      // A step over a limit stops at it.
      {1, 10, 3, 9, up, {"change:10@10", "up@10"}},
      {1, 10, 3, 2, down, {"change:1@1", "down@1"}},
      // A position held outside the range steps, then comes into it.
      {1, 10, 1, 50, up, {"change:10@10", "up@10"}},
      {1, 10, 1, 50, down, {"change:10@10", "down@10"}},
      {1, 10, 1, -5, up, {"change:1@1", "up@1"}},
      {1, 10, 1, -5, down, {"change:1@1", "down@1"}},
      // No wrap, and no overflow at the ends of the number range.
      {kLowest, kHighest, 1, kHighest, up, {"up@2147483647"}},
      {kLowest, kHighest, 1, kLowest, down, {"down@-2147483648"}},
      {-10, 10, kHighest, 5, up, {"change:10@10", "up@10"}},
      {-10, 10, kHighest, -5, down, {"change:-10@-10", "down@-10"}},
      // A range given upside down still bounds; a zero step moves nothing.
      {10, 1, 1, 6, up, {"change:7@7", "up@7"}},
      {1, 10, 0, 6, up, {"up@6"}},
  };
  for (const Case& c : cases) {
    ud->SetMin(c.min);
    ud->SetMax(c.max);
    ud->SetIncrement(c.increment);
    ud->SetPosition(c.start);
    events.clear();
    ud->UserClick(c.button);
    EXPECT_EQ(events, c.expected) << c.min << ".." << c.max << " +" << c.increment << " from "
                                  << c.start;
    EXPECT_EQ(edit->Text(), std::to_string(ud->Position()));
  }
}

TEST_F(UpDownTest, AClickAtALimitPutsBackTextAPersonTyped) {
  ud->SetPosition(10);
  edit->UserType("12");  // outside the range: the position stays
  events.clear();
  ud->UserClick(UDButton::Up);
  EXPECT_EQ(events, (Events{"change:10@10", "up@10"}));
}

TEST_F(UpDownTest, TypedTextBecomesThePositionOnlyWhenAWholeNumberInRange) {
  ud->SetMin(-5);
  struct Case {
    const char* text;
    int32_t position;  // after typing, from 6
  };
  const Case cases[] = {
      {"7", 7},   {"10", 10}, {"-5", -5}, {"-3", -3},         {"0", 0},  {"11", 6},
      {"-6", 6},  {"", 6},    {"abc", 6}, {"7a", 6},          {" 7", 6}, {"7 ", 6},
      {"7.5", 6}, {"+7", 6},  {"-", 6},   {"99999999999", 6},
  };
  for (const Case& c : cases) {
    ud->SetPosition(6);
    edit->SetText("6");
    events.clear();
    edit->UserType(c.text);
    EXPECT_EQ(ud->Position(), c.position) << '"' << c.text << '"';
    // The edit's handler already sees the position; the up-down fires nothing.
    EXPECT_EQ(events, (Events{"change:" + std::string(c.text) + "@" + std::to_string(c.position)}))
        << '"' << c.text << '"';
  }
}

// Types `keys` one at a time over the selected text, as a person does.
void TypeKeyByKey(Edit& edit, const std::string& keys) {
  for (size_t n = 1; n <= keys.size(); ++n) edit.UserType(keys.substr(0, n));
}

TEST_F(UpDownTest, LeavingTheEditShowsThePositionItsTextNowStandsFor) {
  ud->SetMin(0);
  ud->SetMax(100);
  struct Case {
    const char* keys;
    const char* shown;  // after leaving, from position 6
    Events expected;    // from the last key on
  };
  const Case cases[] = {
      // The position follows each key while the text is a number in range.
      {"150", "15", {"change:150@15", "change:15@15"}},
      {"100", "100", {"change:100@100"}},
      {"0", "0", {"change:0@0"}},
      {"abc", "6", {"change:abc@6", "change:6@6"}},
      {"-1", "6", {"change:-1@6", "change:6@6"}},
      {"1e3", "1", {"change:1e3@1", "change:1@1"}},
      {"007", "7", {"change:007@7", "change:7@7"}},
      {"99999999999", "99", {"change:99999999999@99", "change:99@99"}},
      {"\xc2\xb0", "6", {"change:\xc2\xb0@6", "change:6@6"}},
  };
  for (const Case& c : cases) {
    ud->SetPosition(6);
    TypeKeyByKey(*edit, std::string(c.keys).substr(0, std::string(c.keys).size() - 1));
    events.clear();
    edit->UserType(c.keys);
    edit->UserLeave();
    EXPECT_EQ(edit->Text(), c.shown) << '"' << c.keys << '"';
    EXPECT_EQ(std::to_string(ud->Position()), c.shown) << '"' << c.keys << '"';
    EXPECT_EQ(events, c.expected) << '"' << c.keys << '"';
    events.clear();
    edit->UserLeave();  // left again: nothing more
    EXPECT_TRUE(events.empty());
  }
}

TEST_F(UpDownTest, APersonsActionElsewhereLeavesTheEditBeforeItsHandlerRuns) {
  auto* button = form.Add<Button>(nullptr, "BTSendSetup1");
  auto* menu = form.Add<MainMenu>(nullptr, "MainMenu1");
  auto* item = form.Add<MenuItem>(menu, "StoreHostSetupFile");
  auto* combo = form.Add<ComboBox>(nullptr, "DelayCombo");
  combo->SetItems({"Seconds", "Minutes"});
  auto* check = form.Add<CheckBox>(nullptr, "CBAutoStart");
  auto* other = form.Add<Edit>(nullptr, "EditSendText");
  auto* otherUD = form.Add<UpDown>(nullptr, "OtherUD");
  auto* mask = form.Add<MaskEdit>(nullptr, "MEOffset0");
  mask->SetEditMask("!9999;1;_");
  auto* pages = form.Add<PageControl>(nullptr, "Tabs");
  form.Add<TabSheet>(pages, "TSOne");
  form.Add<TabSheet>(pages, "TSTwo");
  Form second("TAnnotationForm");
  auto* close = second.Add<Button>(nullptr, "BTClose");
  // Each handler writes down what the window shows and what the up-down holds.
  auto seen = [this](Control*) {
    events.push_back("seen:" + edit->Text() + "@" + std::to_string(ud->Position()));
  };
  button->OnClick = item->OnClick = combo->OnChange = check->OnClick = pages->OnChange =
      other->OnChange = mask->OnChange = close->OnClick = seen;
  otherUD->OnClick = [&](Control* c, UDButton) { seen(c); };
  form.OnClose = [&](Control* c, bool& closeIt) {
    seen(c);
    closeIt = false;
  };
  const std::pair<const char*, std::function<void()>> actions[] = {
      {"button", [&] { button->UserClick(); }},
      {"menu item", [&] { item->UserClick(); }},
      {"combo", [&] { combo->UserChoose(1); }},
      {"check box", [&] { check->UserClick(); }},
      {"page", [&] { pages->UserChoosePage(pages->ActivePageIndex() == 1 ? 0 : 1); }},
      {"other edit", [&] { other->UserType(other->Text() + "x"); }},
      {"other up-down", [&] { otherUD->UserClick(UDButton::Up); }},
      {"mask edit", [&] { mask->UserType(mask->Text().size() < 4 ? mask->Text() + "1" : "1"); }},
      // Text from code puts the cursor at its end, so each key below changes the box.
      {"mask edit key",
       [&] {
         mask->SetText("12");
         mask->UserTypeChar('3');
       }},
      {"mask edit back",
       [&] {
         mask->SetText("1234");
         mask->UserKeyDown(Key::Back);
       }},
      {"close box", [&] { form.UserClose(); }},
      {"another window", [&] { close->UserClick(); }},
  };
  for (const auto& [what, act] : actions) {
    ud->SetPosition(6);
    TypeKeyByKey(*edit, "15");  // 1, then 15: out of range, the position stays 1
    events.clear();
    act();
    EXPECT_EQ(events, (Events{"change:1@1", "seen:1@1"})) << what;
    events.clear();
    act();  // the edit was left: nothing to put right any more
    EXPECT_EQ(events, (Events{"seen:1@1"})) << what;
  }
  // Typing on in the same edit, or a click on its own arrows, does not leave it.
  ud->SetPosition(6);
  TypeKeyByKey(*edit, "15");
  events.clear();
  edit->UserKeyDown(Key::Back);
  edit->UserType("1");
  EXPECT_EQ(events, (Events{"change:1@1"}));
}

TEST_F(UpDownTest, AnEditGoneBeforeItWasLeftIsForgotten) {
  {
    Form f("TGone");
    auto* e = f.Add<Edit>(nullptr, "E");
    auto* u = f.Add<UpDown>(nullptr, "U");
    u->SetAssociate(e);
    e->UserType("abc");
  }
  auto* button = form.Add<Button>(nullptr, "B");
  int clicks = 0;
  button->OnClick = [&](Control*) { ++clicks; };
  button->UserClick();  // under the sanitizer: no use of the edit that went
  EXPECT_EQ(clicks, 1);
}

TEST_F(UpDownTest, TextFromCodeAndTheRangeLeaveThePosition) {
  edit->SetText("3");
  EXPECT_EQ(ud->Position(), 6);
  ud->SetMax(4);
  ud->SetMin(5);
  EXPECT_EQ(ud->Position(), 6);
  EXPECT_EQ(edit->Text(), "3");
  EXPECT_TRUE(events.empty());
}

TEST_F(UpDownTest, ADisabledUpDownIgnoresClicks) {
  ud->SetEnabled(false);
  ud->UserClick(UDButton::Up);
  static_cast<Control*>(ud)->UserClick();  // no arrow: nothing, enabled or not
  ud->SetEnabled(true);
  static_cast<Control*>(ud)->UserClick();
  EXPECT_EQ(ud->Position(), 6);
  EXPECT_TRUE(events.empty());
}

TEST_F(UpDownTest, AnEditHasOneUpDownAndEitherMayGoFirst) {
  auto* other = form.Add<UpDown>(nullptr, "OtherUD");
  other->SetPosition(3);
  other->SetAssociate(edit);
  EXPECT_EQ(edit->Text(), "3");
  EXPECT_EQ(edit->AssociatedUpDown(), other);
  EXPECT_EQ(ud->Associate(), nullptr) << "the edit left its first up-down";
  ud->SetPosition(8);
  EXPECT_EQ(edit->Text(), "3");
  other->SetAssociate(nullptr);
  EXPECT_EQ(edit->AssociatedUpDown(), nullptr);
  edit->UserType("5");
  EXPECT_EQ(other->Position(), 3);
  EXPECT_EQ(events, (Events{"change:5@8"})) << "a free edit moves no up-down";

  // A form's controls go last created first: each order once, so that a destructor that
  // wrote through a stale pointer shows under the sanitizer.
  for (bool editFirst : {true, false}) {
    Form f("TPair");
    Edit* e = nullptr;
    UpDown* u = nullptr;
    if (editFirst) e = f.Add<Edit>(nullptr, "E");
    u = f.Add<UpDown>(nullptr, "U");
    if (!editFirst) e = f.Add<Edit>(nullptr, "E");
    u->SetAssociate(e);
  }
}

}  // namespace
