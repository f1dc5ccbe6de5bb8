// The memo under the view: its lines, read-only box, scroll bar and reading order, and a
// person's typing kept out of a read-only memo.
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>

#include "QtViewHelpers.h"
#include "toolkit/Toolkit.h"

namespace qtviewtest {
namespace {

using namespace toolkit;

struct Sample {
  std::unique_ptr<Form> form = std::make_unique<Form>("TKinds");
  Memo* memo = form->Add<Memo>(nullptr, "Memo1");

  Sample() {
    form->SetBounds(40, 30, 400, 300);
    memo->SetBounds(8, 8, 300, 120);
    memo->SetReadOnly(true);
    memo->SetScrollBars(ScrollBars::Vertical);
    memo->SetRightToLeftReading(true);
    form->Show();
  }
};

using MemoViewTest = QtViewTest;

TEST_F(MemoViewTest, TheBoxShowsTheLinesAsCodeWritesThem) {
  Sample s;
  auto* box = Widget<QPlainTextEdit>(s.memo);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->geometry(), QRect(8, 8, 300, 120));
  EXPECT_TRUE(box->isReadOnly());
  EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(box->document()->defaultTextOption().textDirection(), Qt::RightToLeft);
  EXPECT_EQ(box->toPlainText(), "");

  s.memo->AddLine(
      "HX-3 ready \xc2\xb0"
      "C");
  s.memo->AddLine("");
  s.memo->AddLine("third");
  EXPECT_EQ(box->toPlainText(), QString::fromUtf8("HX-3 ready \xc2\xb0"
                                                  "C\n\nthird"));
  s.memo->DeleteLine(0);
  EXPECT_EQ(box->toPlainText(), "\nthird");

  // The newest line stays in sight as lines come.
  for (int n = 0; n < 60; ++n) s.memo->AddLine("line " + std::to_string(n));
  QScrollBar* bar = box->verticalScrollBar();
  EXPECT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(MemoViewTest, APersonCannotTypeIntoAReadOnlyMemo) {
  Sample s;
  s.memo->AddLine("kept");
  auto* box = Widget<QPlainTextEdit>(s.memo);
  ASSERT_NE(box, nullptr);
  QTest::keyClicks(box, "typed");
  EXPECT_EQ(box->toPlainText(), "kept");
  EXPECT_EQ(s.memo->Lines(), std::vector<std::string>{"kept"});
}

}  // namespace
}  // namespace qtviewtest
