// The memo under the view: its lines, read-only box, scroll bar, every character drawn
// where it came in the line and inside the box, and a person's typing kept out of a
// read-only memo.
#include <QGuiApplication>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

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
  EXPECT_EQ(box->document()->defaultTextOption().textDirection(), Qt::LeftToRight);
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

// The x at which each character of a line starts as laid out, and where the last ends.
std::vector<qreal> CharacterEdges(QPlainTextEdit& box, int lineNumber) {
  const QTextBlock block = box.document()->findBlockByNumber(lineNumber);
  auto* layout = qobject_cast<QPlainTextDocumentLayout*>(box.document()->documentLayout());
  layout->ensureBlockLayout(block);
  const QTextLine line = block.layout()->lineAt(0);
  std::vector<qreal> edges;
  for (int i = 0; i <= block.length() - 1; ++i) edges.push_back(line.cursorToX(i));
  return edges;
}

TEST_F(MemoViewTest, InstrumentLinesAreDrawnLeftToRightEveryCharacterInItsPlace) {
  // The design asks for a right-to-left reading order (the Sample sets it); a
  // right-to-left locale is stood in for by the application's layout direction.
  const std::vector<std::string> lines = {
      "-12.50",
      "$GPGGA,123519,4807.038,N,01131.000,E*47",
      "(abc) [def]",
      "Hello world.",
      "trailing   ",
      "   leading",
      "caf\xc3\xa9 12\xc2\xb0"
      "C \xc2\xbf?",
  };
  for (const Qt::LayoutDirection app : {Qt::LeftToRight, Qt::RightToLeft}) {
    QGuiApplication::setLayoutDirection(app);
    Sample s;
    for (const std::string& l : lines) s.memo->AddLine(l);
    auto* box = Widget<QPlainTextEdit>(s.memo);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->document()->blockCount(), static_cast<int>(lines.size()));
    for (int n = 0; n < static_cast<int>(lines.size()); ++n) {
      SCOPED_TRACE(lines[n] + (app == Qt::RightToLeft ? " (right-to-left locale)" : ""));
      EXPECT_EQ(box->document()->findBlockByNumber(n).textDirection(), Qt::LeftToRight);
      const std::vector<qreal> edges = CharacterEdges(*box, n);
      ASSERT_EQ(edges.size(), QString::fromStdString(lines[n]).size() + 1);
      for (size_t i = 1; i < edges.size(); ++i)
        EXPECT_LT(edges[i - 1], edges[i]) << "character " << i - 1 << " is out of its place";
    }
  }
  QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

// Where each laid-out line of a memo's line `lineNumber` starts and ends, in the box's
// viewport, as wrapping left it.
struct LaidOutLine {
  qreal left, right;
};
std::vector<LaidOutLine> LaidOut(QPlainTextEdit& box, int lineNumber) {
  const QTextBlock block = box.document()->findBlockByNumber(lineNumber);
  auto* layout = qobject_cast<QPlainTextDocumentLayout*>(box.document()->documentLayout());
  layout->ensureBlockLayout(block);
  std::vector<LaidOutLine> lines;
  for (int i = 0; i < block.layout()->lineCount(); ++i) {
    const QTextLine line = block.layout()->lineAt(i);
    lines.push_back({line.x(), line.x() + line.naturalTextWidth()});
  }
  return lines;
}

// A line of the raw display's longest, 101 characters, each of the widest letter or an
// instrument's line without a blank to break at.
std::vector<std::string> LongestLines() {
  std::string nmea = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,";
  while (nmea.size() < 98) nmea += "0";
  return {std::string(101, 'W'), nmea + "*47", std::string(50, 'M') + " " + std::string(50, 'W')};
}

TEST_F(MemoViewTest, AMemoThatCannotScrollSidewaysWrapsSoThatEveryCharacterShows) {
  for (const ScrollBars bars : {ScrollBars::Vertical, ScrollBars::None}) {
    Sample s;
    s.memo->SetScrollBars(bars);
    for (const std::string& l : LongestLines()) s.memo->AddLine(l);
    auto* box = Widget<QPlainTextEdit>(s.memo);
    ASSERT_NE(box, nullptr);
    const int width = box->viewport()->width();
    for (int n = 0; n < 3; ++n) {
      SCOPED_TRACE(LongestLines()[n]);
      const std::vector<LaidOutLine> lines = LaidOut(*box, n);
      EXPECT_GT(lines.size(), 1u);
      for (const LaidOutLine& l : lines) {
        EXPECT_GE(l.left, 0);
        EXPECT_LE(l.right, width);
      }
      // Each character starts inside the box, in the order it came.
      const int start = box->document()->findBlockByNumber(n).position();
      for (int i = 0; i < 101; ++i) {
        QTextCursor at(box->document());
        at.setPosition(start + i);
        const QRect r = box->cursorRect(at);
        EXPECT_GE(r.left(), 0) << "character " << i;
        EXPECT_LT(r.left(), width) << "character " << i;
      }
    }
  }
}

TEST_F(MemoViewTest, AMemoThatScrollsSidewaysKeepsEachLineOnOneLine) {
  for (const ScrollBars bars : {ScrollBars::Horizontal, ScrollBars::Both}) {
    Sample s;
    s.memo->SetScrollBars(bars);
    s.memo->AddLine(LongestLines()[0]);
    auto* box = Widget<QPlainTextEdit>(s.memo);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(LaidOut(*box, 0).size(), 1u);
    EXPECT_GT(box->horizontalScrollBar()->maximum(), 0);
  }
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
