// The masked edit under the view: what it shows, right-aligned, and a person's typing
// kept to its mask.
#include <QLineEdit>
#include <QTest>

#include "QtViewHelpers.h"

namespace qtviewtest {
namespace {

using namespace toolkit;

using MaskEditViewTest = QtViewTest;

TEST_F(MaskEditViewTest, ItShowsWhatCodeWritesAndTakesOnlyWhatTheMaskAllows) {
  auto form = std::make_unique<Form>("TKinds");
  form->SetBounds(40, 30, 300, 200);
  auto* edit = form->Add<MaskEdit>(nullptr, "MEOffset0");
  edit->SetBounds(8, 8, 49, 21);
  edit->SetEditMask("!99999;1; ");
  edit->SetText(" 200");
  std::vector<std::string> events;
  edit->OnChange = [&](Control*) { events.push_back(edit->Text()); };
  form->Show();

  auto* line = Widget<QLineEdit>(edit);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text(), " 200");
  EXPECT_TRUE(line->alignment() & Qt::AlignRight);
  EXPECT_EQ(line->geometry(), QRect(8, 8, 49, 21));
  edit->SetText("-32768");  // kept whole from code
  EXPECT_EQ(line->text(), "-32768");
  EXPECT_TRUE(events.empty());

  line->clear();
  edit->SetText("");
  QTest::keyClicks(line, "12x3");
  EXPECT_EQ(line->text(), "123");
  EXPECT_EQ(edit->Text(), "123");
  QTest::keyClicks(line, "456");
  EXPECT_EQ(edit->Text(), "12345");
  EXPECT_EQ(line->text(), "12345");
  EXPECT_EQ(events, (std::vector<std::string>{"1", "12", "123", "1234", "12345"}));
}

}  // namespace
}  // namespace qtviewtest
