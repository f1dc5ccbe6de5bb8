// The masked edit box: what its mask lets a person leave in it, what fires, and that
// code writes any text whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ScriptedDialogs.h"
#include "toolkit/Toolkit.h"

namespace {

using namespace toolkit;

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
  const Case cases[] = {
      {" 5325", true},   {"12", true},   {"", true},    {"     ", true}, {"99999", true},
      {"123456", false}, {"-12", false}, {"1a", false}, {"1.5", false},  {"\xC3\xA4", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    edit->SetText("start");
    events.clear();
    EXPECT_EQ(edit->UserType(c.typed), c.taken);
    EXPECT_EQ(edit->Text(), c.taken ? c.typed : "start");
    EXPECT_EQ(events.size(), c.taken ? 1u : 0u);
  }
}

TEST_F(MaskEditTest, CodeWritesAnyTextWholeAndFiresNothing) {
  edit->SetText("-32768");
  EXPECT_EQ(edit->Text(), "-32768");
  EXPECT_TRUE(events.empty());
  edit->SetText("123");
  EXPECT_TRUE(edit->UserType("123")) << "the same text again is no change";
  EXPECT_TRUE(events.empty());
  edit->SetEnabled(false);
  EXPECT_FALSE(edit->UserType("1"));
  EXPECT_EQ(edit->Text(), "123");
}

}  // namespace
