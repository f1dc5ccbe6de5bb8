// The memo: lines from code tell the view and fire nothing, and no bound cuts them; what
// changed since the view last looked is kept, for the view to follow.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ViewNotices.h"
#include "toolkit/Toolkit.h"

namespace {

using namespace toolkit;
using Lines = std::vector<std::string>;

using Notices = toolkittest::ViewNotices;

// The notices view is installed for each test and removed in the destructor's body, before the
// form and its memo are destroyed.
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
  // Each line counts its characters plus two for the line break: 5+2, 0+2 and 5+2, so 16.
  EXPECT_EQ(memo->TextLength(), 5u + 2 + 0 + 2 + 5 + 2);
  memo->DeleteLine(0);
  // Out-of-range deletions change nothing and tell the view nothing, hence four notices rather
  // than six.
  memo->DeleteLine(5);   // no such line
  memo->DeleteLine(-1);  // nor this
  EXPECT_EQ(memo->Lines(), (Lines{"", "third"}));
  EXPECT_EQ(notices.changed.size(), 4u) << "three lines and one deletion";
  memo->Clear();
  // Clearing an empty memo tells the view nothing, so only one notice is added.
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
  // A bound of 8 is shorter than most of these texts, yet lines from code are kept whole.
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

// The lines a view shows, brought up to date by the changes it takes as a view follows
// them: the front lines dropped and the last lines added, or all of them copied.
Lines Follow(Lines shown, const LineChanges& changes, const Lines& now) {
  // When the changes say all, the view copies every line. Otherwise it drops removedAtFront lines
  // from its front and appends the last addedAtEnd lines of the memo, e.g. shown {a,b,c} with one
  // removed and one added from now {b,c,d} gives {b,c,d}.
  if (changes.all) return now;
  // The counts may not exceed the lines on either side, or the erase and insert below would run
  // outside the vectors.
  EXPECT_LE(changes.removedAtFront, static_cast<int>(shown.size()));
  EXPECT_LE(changes.addedAtEnd, static_cast<int>(now.size()));
  shown.erase(shown.begin(), shown.begin() + changes.removedAtFront);
  shown.insert(shown.end(), now.end() - changes.addedAtEnd, now.end());
  return shown;
}

TEST_F(MemoTest, TheChangesTakenSayHowTheLinesMovedSinceTheLastTake) {
  // A new memo's first take reports all, and taking again at once reports none, since each take
  // clears what it reported.
  EXPECT_TRUE(memo->TakeLineChanges().all) << "a new memo's lines are all new to a view";
  EXPECT_TRUE(memo->TakeLineChanges().None());
  for (const char* l : {"a", "b", "c"}) memo->AddLine(l);
  memo->TakeLineChanges();
  struct Case {
    const char* what;
    std::function<void()> change;
    LineChanges expected;
    Lines lines;
  };
  // The cases run in order on one memo, each starting after the last take. Trace of the fifth: the
  // view shows e, f, g, and four delete-and-add pairs leave i, j, k. Line h, added and deleted
  // between takes, counts neither as removed nor as added, so the counts are three and three. A
  // middle deletion cannot be told as front and end counts, so it reports all.
  const std::vector<Case> cases = {
      {"nothing", [] {}, {}, {"a", "b", "c"}},
      {"out of range deletions",
       [&] { memo->DeleteLine(3), memo->DeleteLine(-1); },
       {},
       {"a", "b", "c"}},
      {"the raw display's line: the first deleted, one added",
       [&] { memo->DeleteLine(0), memo->AddLine("d"); },
       {.removedAtFront = 1, .addedAtEnd = 1},
       {"b", "c", "d"}},
      {"three such lines in one go",
       [&] {
         for (const char* l : {"e", "f", "g"}) memo->DeleteLine(0), memo->AddLine(l);
       },
       {.removedAtFront = 3, .addedAtEnd = 3},
       {"e", "f", "g"}},
      {"more lines than it holds: the first of them goes before it was shown",
       [&] {
         for (const char* l : {"h", "i", "j", "k"}) memo->DeleteLine(0), memo->AddLine(l);
       },
       {.removedAtFront = 3, .addedAtEnd = 3},
       {"i", "j", "k"}},
      {"a line added and deleted again before it was shown",
       [&] { memo->AddLine("l"), memo->DeleteLine(3); },
       {},
       {"i", "j", "k"}},
      {"a line in the middle deleted", [&] { memo->DeleteLine(1); }, {.all = true}, {"i", "k"}},
      {"a deletion of a line the view has not shown, with one shown before it",
       [&] { memo->AddLine("m"), memo->AddLine("n"), memo->DeleteLine(3); },
       {.addedAtEnd = 1},
       {"i", "k", "m"}},
      {"cleared, then filled again",
       [&] { memo->Clear(), memo->AddLine("o"); },
       {.all = true},
       {"o"}},
  };
  for (const Case& c : cases) {
    c.change();
    const LineChanges taken = memo->TakeLineChanges();
    EXPECT_EQ(taken.all, c.expected.all) << c.what;
    if (!taken.all) {
      EXPECT_EQ(taken.removedAtFront, c.expected.removedAtFront) << c.what;
      EXPECT_EQ(taken.addedAtEnd, c.expected.addedAtEnd) << c.what;
    }
    EXPECT_EQ(memo->Lines(), c.lines) << c.what;
    EXPECT_TRUE(memo->TakeLineChanges().None()) << c.what << ": taken once";
  }
}

TEST_F(MemoTest, AViewThatFollowsTheChangesShowsTheMemosLinesAfterAnyEdits) {
  // Random edits, mostly the raw display's (the first line deleted, one added), taken
  // at random moments: the lines the view keeps by following equal the memo's.
  std::mt19937 random(7);
  // The first take of a new memo reports all, so the view starts as a full copy.
  Lines shown = Follow({}, memo->TakeLineChanges(), memo->Lines());
  int alls = 0;
  // The seed of 7 makes these 5000 steps the same on every run.
  for (int step = 0; step < 5000; ++step) {
    const int count = memo->LineCount();
    // Six steps in ten add a line, two delete the first line, one deletes any index, and one
    // clears now and then.
    switch (random() % 10) {
      case 0:
        // The index runs from -1 to count, one past each end, so out-of-range deletions are tried
        // as well.
        memo->DeleteLine(static_cast<int>(random() % (count + 2)) - 1);
        break;
      case 1:
        if (random() % 20 == 0) memo->Clear();
        break;
      case 2:
      case 3:
        memo->DeleteLine(0);
        break;
      default:
        memo->AddLine("line " + std::to_string(step));
        // Keeping at most 12 lines makes the add-then-drop-the-first pattern the common case.
        if (memo->LineCount() > 12) memo->DeleteLine(0);
    }
    // About one step in three takes the changes, so several edits may pile up between takes.
    if (random() % 3 == 0) {
      const LineChanges taken = memo->TakeLineChanges();
      alls += taken.all;
      shown = Follow(shown, taken, memo->Lines());
      ASSERT_EQ(shown, memo->Lines()) << "at step " << step;
    }
  }
  // alls counts takes that fell back to a full copy, which the bound keeps under 700 of roughly
  // 1667 takes.
  EXPECT_LT(alls, 700) << "most changes are followed line by line";
}

}  // namespace
