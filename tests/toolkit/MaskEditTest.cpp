// The masked edit box: what its mask lets a person leave in it, typing key by key over
// the character at the cursor, what fires, and that code writes any text whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ScriptedDialogs.h"
#include "toolkit/Toolkit.h"

namespace {

using namespace toolkit;

// The fixture's mask "!99999;1; " gives five digit positions, right-aligned, with a space as the
// blank, as the mask cases below confirm.
class MaskEditTest : public ::testing::Test {
 protected:
  MaskEditTest() {
    edit->SetEditMask("!99999;1; ");
    edit->OnChange = [this](Control* s) { events.push_back(static_cast<MaskEdit*>(s)->Text()); };
  }
  testsupport::ScriptedDialogs dialogs;
  Form form{"TTest"};
  MaskEdit* edit = form.Add<MaskEdit>(nullptr, "MEScale0");
  std::vector<std::string> events;
};

TEST_F(MaskEditTest, TheMaskTellsItsRoomBlankAndAlignment) {
  struct Case {
    const char* mask;
    int positions;
    char blank;
    bool right;
  };
  // Positions count the mask's 9 or 0 characters, a leading ! makes the box right-aligned, and the
  // field after the second semicolon is the blank; an empty mask has no room and a space for its
  // blank.
  const Case cases[] = {
      {"!99999;1; ", 5, ' ', true}, {"!9999;1; ", 4, ' ', true}, {"000;0;_", 3, '_', false},
      {"99", 2, ' ', false},        {"", 0, ' ', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    edit->SetEditMask(c.mask);
    EXPECT_EQ(edit->Positions(), c.positions);
    EXPECT_EQ(edit->BlankChar(), c.blank);
    EXPECT_EQ(edit->RightAligned(), c.right);
  }
}

TEST_F(MaskEditTest, APersonCanLeaveOnlyDigitsAndBlanksWithinItsRoom) {
  EXPECT_EQ(edit->GetColor(), Color::clWindow);
  struct Case {
    const char* typed;
    bool taken;
  };
  // Taken only when every character is a digit or the blank and the length fits the five
  // positions: "123456" is one too long, and a sign, letter, point or non-ASCII bytes are refused.
  const Case cases[] = {
      {" 5325", true},   {"12", true},   {"", true},    {"     ", true}, {"99999", true},
      {"123456", false}, {"-12", false}, {"1a", false}, {"1.5", false},  {"\xC3\xA4", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    edit->SetText("start");
    events.clear();
    EXPECT_EQ(edit->UserType(c.typed), c.taken);
    // A refused text leaves the earlier text, here one written by code although the mask would not
    // take it from a person.
    EXPECT_EQ(edit->Text(), c.taken ? c.typed : "start");
    EXPECT_EQ(events.size(), c.taken ? 1u : 0u);
  }
}

TEST_F(MaskEditTest, CodeWritesAnyTextWholeAndFiresNothing) {
  edit->SetText("-32768");
  EXPECT_EQ(edit->Text(), "-32768");
  EXPECT_TRUE(events.empty());
  edit->SetText("123");
  // Typing the text the box already holds is accepted, so it returns true, yet it fires no change.
  EXPECT_TRUE(edit->UserType("123")) << "the same text again is no change";
  EXPECT_TRUE(events.empty());
  edit->SetEnabled(false);
  EXPECT_FALSE(edit->UserType("1"));
  EXPECT_EQ(edit->Text(), "123");
}

TEST_F(MaskEditTest, KeysTypeOverTheCharacterAtTheCursor) {
  // Beyond any text's end; UserSelect holds the cursor at the end, as the cursor test shows.
  constexpr int kEnd = 99;  // the cursor at the text's end
  constexpr int kBack = -1, kDelete = -2;
  struct Case {
    const char* what;
    const char* mask;
    const char* start;
    int cursor, selected;
    std::vector<int> keys;  // characters, or kBack / kDelete
    const char* text;
    int cursorAfter;
    size_t changes;
  };
  auto chars = [](const std::string& s) { return std::vector<int>(s.begin(), s.end()); };
  // Worked examples: over "  790" with the cursor at 2, an 8 replaces the 7 and the cursor moves
  // to 3. An empty box given "12x34567" refuses the x and stops after five digits, five changes.
  // Back from the end blanks the 0 and then the 9, leaving the cursor at 3. A whole selection is
  // blanked by the first key, so "1234" over all of "  790" leaves "1234 ". Text from code longer
  // than the room, typed over whole, shrinks to five. With the blank "_", a space is refused.
  const std::vector<Case> cases = {
      {"a full box at its start", "!99999;1; ", "  790", 0, 0, chars("1"), "1 790", 1, 1},
      {"over the 7", "!99999;1; ", "  790", 2, 0, chars("8"), "  890", 3, 1},
      {"a full box, all chosen", "!99999;1; ", "  790", 0, 5, chars("1234"), "1234 ", 4, 4},
      {"a full box at its end takes nothing", "!99999;1; ", "  790", kEnd, 0, chars("1"), "  790",
       5, 0},
      {"an empty box fills up to its room", "!99999;1; ", "", 0, 0, chars("12x34567"), "12345", 5,
       5},
      {"a short text grows to its room", "!9999;1; ", " 20", kEnd, 0, chars("05"), " 200", 4, 1},
      {"typing the same digit changes nothing", "!99999;1; ", " 5325", 1, 0, chars("5"), " 5325", 2,
       0},
      {"a blank is typed as a blank", "!99999;1; ", "12345", 0, 0, chars(" "), " 2345", 1, 1},
      {"no other character", "!99999;1; ", "12345", 0, 0, chars("-+.a_\xb0"), "12345", 0, 0},
      {"the mask's own blank", "000;0;_", "123", 1, 0, chars("_ "), "1_3", 2, 1},
      {"Back blanks the one before", "!99999;1; ", "  790", kEnd, 0, {kBack, kBack}, "  7  ", 3, 2},
      {"Back at the start does nothing", "!99999;1; ", "  790", 0, 0, {kBack}, "  790", 0, 0},
      {"Delete blanks the one at the cursor",
       "!99999;1; ",
       "  790",
       2,
       0,
       {kDelete},
       "   90",
       2,
       1},
      {"Delete at the end does nothing", "!99999;1; ", "  790", kEnd, 0, {kDelete}, "  790", 5, 0},
      {"Back blanks a selection", "!99999;1; ", "12345", 1, 3, {kBack}, "1   5", 1, 1},
      {"too long from code, all typed over", "!99999;1; ", "-32768", 0, 6, chars("7"), "7    ", 1,
       1},
      {"too long from code, a digit over a digit", "!99999;1; ", "-32768", 1, 0, chars("4"),
       "-32768", 1, 0},
      {"a written value of five in a box of four", "!9999;1; ", "  200", 0, 5, chars("12"), "12  ",
       2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    edit->SetEditMask(c.mask);
    edit->SetText(c.start);
    edit->UserSelect(c.cursor, c.selected);
    // Cleared after the setup, so only the changes made by the keys are counted.
    events.clear();
    for (int key : c.keys) {
      if (key == kBack)
        edit->UserKeyDown(Key::Back);
      else if (key == kDelete)
        edit->UserKeyDown(Key::Delete);
      else
        edit->UserTypeChar(static_cast<char>(key));
    }
    EXPECT_EQ(edit->Text(), c.text);
    EXPECT_EQ(edit->SelStart(), c.cursorAfter);
    // Every key leaves nothing selected.
    EXPECT_EQ(edit->SelLength(), 0);
    EXPECT_EQ(events.size(), c.changes);
    if (!events.empty()) {
      EXPECT_EQ(events.back(), c.text);
    }
  }
  // Other keys, and a disabled box, change nothing.
  edit->SetEditMask("!99999;1; ");
  edit->SetText("  790");
  edit->UserSelect(0);
  events.clear();
  // Left alters nothing in the text, so UserKeyDown reports false.
  EXPECT_FALSE(edit->UserKeyDown(Key::Left));
  edit->SetEnabled(false);
  // While the box is disabled, typing and Delete are both refused.
  EXPECT_FALSE(edit->UserTypeChar('1'));
  EXPECT_FALSE(edit->UserKeyDown(Key::Delete));
  EXPECT_EQ(edit->Text(), "  790");
  EXPECT_TRUE(events.empty());
}

TEST_F(MaskEditTest, TheCursorStaysWithinTheText) {
  edit->SetText(" 200");
  EXPECT_EQ(edit->SelStart(), 4) << "code leaves it at the end";
  const struct {
    int start, length, heldStart, heldLength;
  } cases[] = {{-5, 2, 0, 2}, {2, 10, 2, 2}, {9, 1, 4, 0}, {1, -3, 1, 0}};
  for (const auto& c : cases) {
    edit->UserSelect(c.start, c.length);
    EXPECT_EQ(edit->SelStart(), c.heldStart);
    EXPECT_EQ(edit->SelLength(), c.heldLength);
  }
}

}  // namespace
