// The memo: lines from code tell the view and fire nothing; its bound keeps the newest text.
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

TEST_F(MemoTest, TheBoundPushesOutTheOldestLines) {
  struct Case {
    const char* what;
    size_t bound;
    Lines added;
    Lines kept;
  };
  const std::vector<Case> cases = {
      {"no bound", 0, {"aaaa", "bbbb", "cccc"}, {"aaaa", "bbbb", "cccc"}},
      {"exactly at the bound", 12, {"aaaa", "bbbb"}, {"aaaa", "bbbb"}},
      {"one past it", 12, {"aaaa", "bbbb", "c"}, {"bbbb", "c"}},
      {"a new line longer than all", 12, {"aa", "bb", "cccccccc"}, {"cccccccc"}},
      {"a single line past the bound is cut", 8, {"abcdefghij"}, {"abcdef"}},
  };
  for (const Case& c : cases) {
    memo->Clear();
    memo->SetMaxLength(c.bound);
    for (const std::string& l : c.added) memo->AddLine(l);
    EXPECT_EQ(memo->Lines(), c.kept) << c.what;
    if (c.bound) {
      EXPECT_LE(memo->TextLength(), c.bound) << c.what;
    }
  }
  // A smaller bound set later applies at once.
  memo->SetMaxLength(0);
  memo->Clear();
  for (const char* l : {"aaaa", "bbbb", "cccc"}) memo->AddLine(l);
  memo->SetMaxLength(6);
  EXPECT_EQ(memo->Lines(), Lines{"cccc"});
}

}  // namespace
