// The memo: lines from code tell the view and fire nothing, and no bound cuts them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewNotices.h"
#include "toolkit/Toolkit.h"

namespace {

using namespace toolkit;
using Lines = std::vector<std::string>;

using Notices = toolkittest::ViewNotices;

class MemoTest : public ::testing::Test {
 protected:
  MemoTest() { SetView(&notices); }
  ~MemoTest() override { SetView(nullptr); }
  Notices notices;
  Form form{"TTest"};
  Memo* memo = form.Add<Memo>(nullptr, "Memo1");
};

TEST_F(MemoTest, LinesFromCodeTellTheViewAndFireNothing) {
  int clicks = 0;
  memo->OnClick = [&](Control*) { ++clicks; };
  EXPECT_EQ(memo->GetColor(), Color::clWindow);
  notices.changed.clear();
  memo->AddLine("first");
  memo->AddLine("");
  memo->AddLine("third");
  EXPECT_EQ(memo->Lines(), (Lines{"first", "", "third"}));
  EXPECT_EQ(memo->TextLength(), 5u + 2 + 0 + 2 + 5 + 2);
  memo->DeleteLine(0);
  memo->DeleteLine(5);   // no such line
  memo->DeleteLine(-1);  // nor this
  EXPECT_EQ(memo->Lines(), (Lines{"", "third"}));
  EXPECT_EQ(notices.changed.size(), 4u) << "three lines and one deletion";
  memo->Clear();
  memo->Clear();
  EXPECT_EQ(memo->LineCount(), 0);
  EXPECT_EQ(notices.changed.size(), 5u);
  EXPECT_EQ(clicks, 0);
}

TEST_F(MemoTest, PropertiesTellTheViewOnlyWhenTheyChange) {
  notices.changed.clear();
  memo->SetReadOnly(true);
  memo->SetReadOnly(true);
  memo->SetScrollBars(ScrollBars::Vertical);
  memo->SetRightToLeftReading(true);
  memo->SetMaxLength(10000);
  memo->SetMaxLength(10000);
  EXPECT_EQ(notices.changed.size(), 4u);
  EXPECT_TRUE(memo->ReadOnly());
  EXPECT_EQ(memo->GetScrollBars(), ScrollBars::Vertical);
  EXPECT_TRUE(memo->RightToLeftReading());
  EXPECT_EQ(memo->MaxLength(), 10000u);
}

TEST_F(MemoTest, LinesFromCodeAreNeverCutByTheBoundAndCountInCharacters) {
  struct Case {
    const char* what;
    Lines added;
    size_t length;
  };
  const std::string latin1High = "\xc3\xa9\xc3\xbf\xc2\x80";  // three characters
  const std::vector<Case> cases = {
      {"plain text", {"aaaa", "bbbb"}, 4 + 2 + 4 + 2},
      {"two-byte characters count once", {latin1High, "x"}, 3 + 2 + 1 + 2},
      {"a line longer than the bound", {std::string(20, 'z')}, 20 + 2},
  };
  memo->SetMaxLength(8);
  for (const Case& c : cases) {
    memo->Clear();
    for (const std::string& l : c.added) memo->AddLine(l);
    EXPECT_EQ(memo->Lines(), c.added) << c.what;
    EXPECT_EQ(memo->TextLength(), c.length) << c.what;
  }
  // A smaller bound set later takes nothing away either.
  memo->SetMaxLength(1);
  EXPECT_EQ(memo->Lines(), Lines{std::string(20, 'z')});
}

}  // namespace
