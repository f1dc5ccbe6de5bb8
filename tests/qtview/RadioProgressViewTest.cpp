// The radio group and the progress bar under the view, and hints as tool tips.
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "QtViewHelpers.h"

namespace qtviewtest {
namespace {

using namespace toolkit;

// The form is declared first, so it exists when the members after it call Add. The group starts
// with its first item chosen, and clicks records the group's ItemIndex each time OnClick fires.
struct Sample {
  std::unique_ptr<Form> form = std::make_unique<Form>("TKinds");
  RadioGroup* rg = form->Add<RadioGroup>(nullptr, "ExtractFilesRG");
  ProgressBar* pb = form->Add<ProgressBar>(nullptr, "UpLoadPB");
  Button* button = form->Add<Button>(nullptr, "BTExtract");
  std::vector<int> clicks;

  Sample() {
    form->SetBounds(40, 30, 400, 240);
    rg->SetBounds(8, 8, 220, 65);
    rg->SetCaption("Extract File Types");
    rg->SetItems({"KV Archive", "KV Archive Plus Raw Files"});
    rg->SetItemIndex(0);
    pb->SetBounds(8, 90, 300, 16);
    button->SetBounds(8, 120, 120, 25);
    rg->OnClick = [this](Control*) { clicks.push_back(rg->ItemIndex()); };
    form->Show();
  }
};

// Only direct children of the group box are taken, so the count is exactly the group's radio
// buttons.
QList<QRadioButton*> Radios(QGroupBox* box) {
  return box->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
}

using RadioProgressViewTest = QtViewTest;

TEST_F(RadioProgressViewTest, TheGroupShowsItsItemsAndTheChosenOne) {
  Sample s;
  auto* box = Widget<QGroupBox>(s.rg);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->title(), "Extract File Types");
  auto radios = Radios(box);
  ASSERT_EQ(radios.size(), 2);
  EXPECT_EQ(radios[0]->text(), "KV Archive");
  EXPECT_EQ(radios[1]->text(), "KV Archive Plus Raw Files");
  EXPECT_TRUE(radios[0]->isChecked());
  EXPECT_FALSE(radios[1]->isChecked());

  // An index of -1 leaves neither button checked.
  s.rg->SetItemIndex(-1);
  EXPECT_FALSE(radios[0]->isChecked());
  EXPECT_FALSE(radios[1]->isChecked());
  s.rg->SetItems({"a", "b", "c"});
  EXPECT_EQ(Radios(box).size(), 3);
  // Neither SetItemIndex nor SetItems fired OnClick, so nothing was recorded.
  EXPECT_TRUE(s.clicks.empty());
}

TEST_F(RadioProgressViewTest, AClickOnAButtonChoosesItsItem) {
  Sample s;
  auto* box = Widget<QGroupBox>(s.rg);
  ASSERT_NE(box, nullptr);
  auto radios = Radios(box);
  ASSERT_EQ(radios.size(), 2);
  QTest::mouseClick(radios[1], Qt::LeftButton);
  EXPECT_EQ(s.rg->ItemIndex(), 1);
  EXPECT_TRUE(radios[1]->isChecked());
  EXPECT_FALSE(radios[0]->isChecked());
  // The handler decides: what it leaves is what the buttons show.
  s.rg->OnClick = [&](Control*) { s.rg->SetItemIndex(0); };
  QTest::mouseClick(radios[1], Qt::LeftButton);
  EXPECT_TRUE(radios[0]->isChecked());
  EXPECT_FALSE(radios[1]->isChecked());
  EXPECT_EQ(s.clicks, (std::vector<int>{1}));
}

TEST_F(RadioProgressViewTest, TheBarShowsThePositionClampedToItsRange) {
  Sample s;
  auto* bar = Widget<QProgressBar>(s.pb);
  ASSERT_NE(bar, nullptr);
  s.pb->SetMax(320);
  struct Case {
    int32_t position;
    int shown;
  };
  // With a maximum of 320, 321 and 2000000000 show as 320 and -5 as 0, while Position() still
  // gives -5 afterwards, so the clamping happens only in the widget.
  for (const Case c : {Case{0, 0}, Case{100, 100}, Case{320, 320}, Case{321, 320},
                       Case{2000000000, 320}, Case{-5, 0}}) {
    s.pb->SetPosition(c.position);
    EXPECT_EQ(bar->value(), c.shown) << c.position;
    EXPECT_EQ(bar->maximum(), 320);
  }
  EXPECT_EQ(s.pb->Position(), -5);
}

TEST_F(RadioProgressViewTest, AHintIsTheToolTip) {
  Sample s;
  auto* button = Widget<QPushButton>(s.button);
  ASSERT_NE(button, nullptr);
  // Without a hint the tool tip is empty.
  EXPECT_EQ(button->toolTip(), "");
  s.button->SetHint("Extract Files for each Meter");
  EXPECT_EQ(button->toolTip(), "Extract Files for each Meter");
}

}  // namespace
}  // namespace qtviewtest
