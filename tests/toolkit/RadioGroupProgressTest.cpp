// The radio group, the progress bar, numbered list items and hints: values from code fire
// nothing; a person's choice fires OnClick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/Toolkit.h"

namespace {

using namespace toolkit;

// Counts what the view is told, to show that an unchanged value tells it nothing.
struct CountingView : View {
  // Counts only Changed calls; the other notices are ignored.
  int changes = 0;
  void Changed(Control&) override { ++changes; }
  void FormShown(Form&) override {}
  void FormHidden(Form&) override {}
  void Destroying(Control&) override {}
};

struct RadioGroupTest : ::testing::Test {
  Form form{"TTest"};
  RadioGroup* rg = form.Add<RadioGroup>(nullptr, "ExtractFilesRG");
  std::vector<int> clicks;
  RadioGroupTest() {
    rg->SetItems({"KV Archive", "KV Archive Plus Raw Files"});
    // Records the index as it stands when the click fires, after the choice was made.
    rg->OnClick = [this](Control* sender) {
      EXPECT_EQ(sender, rg);
      clicks.push_back(rg->ItemIndex());
    };
  }
};

TEST_F(RadioGroupTest, AnIndexFromCodeIsKeptWithinTheItemsAndFiresNothing) {
  struct Case {
    int given, held;
  };
  // An index above the last item is held at the last, 1 here, and any index below -1 is held at
  // -1, meaning none chosen.
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{99, 1}, Case{-1, -1}, Case{-2, -1},
                       Case{-100000, -1}}) {
    rg->SetItemIndex(c.given);
    EXPECT_EQ(rg->ItemIndex(), c.held) << c.given;
  }
  EXPECT_TRUE(clicks.empty());
}

TEST_F(RadioGroupTest, WithoutItemsEveryIndexChoosesNone) {
  // With no items even 0 is out of range, so every index gives -1.
  rg->SetItems({});
  for (int given : {-5, 0, 3}) {
    rg->SetItemIndex(given);
    EXPECT_EQ(rg->ItemIndex(), -1) << given;
  }
}

TEST_F(RadioGroupTest, NewItemsChooseNone) {
  rg->SetItemIndex(1);
  // New items drop the earlier choice, although index 1 still lies within the three.
  rg->SetItems({"a", "b", "c"});
  EXPECT_EQ(rg->ItemIndex(), -1);
}

TEST_F(RadioGroupTest, APersonsChoiceFiresOnClickAlsoForTheChosenItem) {
  rg->UserChoose(1);
  // Choosing the item already chosen fires OnClick again.
  rg->UserChoose(1);
  rg->UserChoose(0);
  EXPECT_EQ(clicks, (std::vector<int>{1, 1, 0}));
}

TEST_F(RadioGroupTest, NoChoiceOutsideTheItemsOrWhileDisabled) {
  rg->SetItemIndex(0);
  // Indexes 2 and -1 lie outside the two items, and the disabled box takes no choice at all, so
  // index 0 stays and nothing fires.
  rg->UserChoose(2);
  rg->UserChoose(-1);
  rg->SetEnabled(false);
  rg->UserChoose(1);
  EXPECT_EQ(rg->ItemIndex(), 0);
  EXPECT_TRUE(clicks.empty());
}

TEST(ProgressBar, StartsAtZeroOfZeroToHundred) {
  Form form("TTest");
  auto* pb = form.Add<ProgressBar>(nullptr, "UpLoadPB");
  EXPECT_EQ(pb->Min(), 0);
  EXPECT_EQ(pb->Max(), 100);
  EXPECT_EQ(pb->Position(), 0);
  EXPECT_FALSE(pb->Smooth());
}

TEST(ProgressBar, APositionIsHeldAsWrittenOutsideTheRangeToo) {
  Form form("TTest");
  auto* pb = form.Add<ProgressBar>(nullptr, "UpLoadPB");
  pb->SetMax(320);
  // Positions above the maximum of 320 and below the minimum of 0 are kept as written.
  for (int32_t v : {0, 320, 321, 100000, -7}) {
    pb->SetPosition(v);
    EXPECT_EQ(pb->Position(), v);
  }
  pb->SetMax(10);
  EXPECT_EQ(pb->Position(), -7) << "a new range never moves the position";
}

TEST(ProgressBar, AnUnchangedValueTellsTheViewNothing) {
  Form form("TTest");
  auto* pb = form.Add<ProgressBar>(nullptr, "UpLoadPB");
  CountingView view;
  SetView(&view);
  pb->SetPosition(5);
  pb->SetPosition(5);
  // 100 is already the maximum, so it tells the view nothing: only the first position and the
  // first hint count.
  pb->SetMax(100);
  pb->SetHint("h");
  pb->SetHint("h");
  SetView(nullptr);
  EXPECT_EQ(view.changes, 2);
}

TEST(ListBoxNumbers, EachItemKeepsItsNumberUntilTheListIsEmptied) {
  Form form("TTest");
  auto* list = form.Add<ListBox>(nullptr, "LBProfiles");
  list->Add("five", 5);
  list->Add("plain");
  list->Add("zero", 0);
  EXPECT_EQ(list->Number(0), 5);
  // Number gives -1 for an item added without one and for any index outside the items.
  EXPECT_EQ(list->Number(1), -1) << "an item given no number";
  EXPECT_EQ(list->Number(2), 0);
  EXPECT_EQ(list->Number(3), -1) << "outside the items";
  EXPECT_EQ(list->Number(-1), -1);
  list->Clear();
  list->Add("again", 9);
  EXPECT_EQ(list->Number(0), 9) << "emptied, the numbers went with the items";
  // SetItems gives items without numbers.
  list->SetItems({"x", "y"});
  EXPECT_EQ(list->Number(0), -1);
  EXPECT_EQ(list->Number(1), -1);
}

TEST(Hint, EveryControlHasOneEmptyAtFirst) {
  Form form("TTest");
  auto* b = form.Add<Button>(nullptr, "BTExtract");
  EXPECT_EQ(b->Hint(), "");
  b->SetHint("Parse");
  EXPECT_EQ(b->Hint(), "Parse");
}

}  // namespace
