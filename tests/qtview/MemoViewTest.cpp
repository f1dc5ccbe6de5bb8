// The memo under the view: its lines, read-only box, scroll bar, every character drawn
// where it came in the line and inside the box, a person's typing kept out of a
// read-only memo, and the box following the lines edit by edit, once per timer event.
#include <QApplication>
#include <QGuiApplication>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <string>
#include <vector>

#include "QtViewHelpers.h"
#include "platform/Latin1.h"
#include "qtview/View.h"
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

// The memo's lines, and the box's, one to a block: the box's toPlainText would give a
// no-break space (a byte 0xA0 of the logger's) as a blank.
QString Joined(const Memo& memo) {
  QStringList lines;
  for (const std::string& l : memo.Lines()) lines << QString::fromStdString(l);
  return lines.join('\n');
}
QString Held(const QPlainTextEdit& box) {
  QStringList blocks;
  for (QTextBlock b = box.document()->firstBlock(); b.isValid(); b = b.next()) blocks << b.text();
  return blocks.join('\n');
}

// A line of the logger's bytes as the raw display shows it: Latin-1, control bytes and
// all (no CR, LF or zero byte: those end or leave the line).
std::string BinaryLine(int n) {
  std::string bytes;
  unsigned x = 2166136261u + static_cast<unsigned>(n);
  while (bytes.size() < 101) {
    x = x * 16777619u + 12345u;
    const auto b = static_cast<char>(1 + (x >> 13) % 255);
    if (b != '\r' && b != '\n') bytes += b;
  }
  return platform::Latin1ToUtf8(bytes);
}

TEST_F(MemoViewTest, EveryByteOfTheLoggersTakesItsRoomControlBytesToo) {
  // A line as the raw display shows the logger's bytes: each byte, a control byte as
  // much as a letter, is a character of its own, one after the other on the line.
  Sample s;
  s.memo->SetScrollBars(ScrollBars::Horizontal);
  std::string bytes;
  for (int b = 1; b < 256; ++b)
    if (b != '\r' && b != '\n') bytes += static_cast<char>(b);
  s.memo->AddLine(platform::Latin1ToUtf8(bytes));
  auto* box = Widget<QPlainTextEdit>(s.memo);
  ASSERT_NE(box, nullptr);
  const std::vector<qreal> edges = CharacterEdges(*box, 0);
  ASSERT_EQ(edges.size(), bytes.size() + 1);
  for (size_t i = 1; i < edges.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i - 1]);
    // A TAB goes to its tab stop; a form feed and a soft hyphen take no room in any text.
    if (byte == '\t' || byte == '\f' || byte == 0xAD) continue;
    EXPECT_GT(edges[i], edges[i - 1]) << "byte " << static_cast<int>(byte) << " takes no room";
  }
}

// The box shows the memo's lines, the newest in sight, as a box given them all at once.
void ExpectShowsTheLines(QPlainTextEdit& box, const Memo& memo) {
  ASSERT_EQ(Held(box), Joined(memo));
  EXPECT_EQ(box.document()->blockCount(), std::max(memo.LineCount(), 1));
  const QScrollBar* bar = box.verticalScrollBar();
  EXPECT_EQ(bar->value(), bar->maximum());
  // Where the newest line starts: a memo that scrolls sideways does not follow its end.
  QTextCursor last(box.document()->lastBlock());
  EXPECT_TRUE(box.viewport()->rect().contains(box.cursorRect(last))) << "the newest line in sight";
}

// Runs `edit` inside one event of a timer of `form`, as the program's 5 ms tick edits
// the raw display, and returns once that event was delivered whole.
void InOneTimerEvent(Form& form, const std::function<void()>& edit) {
  static int made = 0;
  auto* timer = form.Add<Timer>(nullptr, "EditTimer" + std::to_string(++made));
  bool done = false;
  timer->OnTimer = [&](Control*) {
    if (!done) edit();
    done = true;
  };
  timer->SetInterval(1);
  EXPECT_TRUE(RunUntil([&] { return done; }));
  timer->SetEnabled(false);
}

TEST_F(MemoViewTest, TheBoxFollowsEveryEditAndDrawsWhatABoxGivenTheLinesAtOnceDraws) {
  struct Way {
    const char* what;
    ScrollBars bars;
    bool inTimerEvents;
  };
  for (const Way& way :
       {Way{"wrapping, edits from code", ScrollBars::Vertical, false},
        Way{"wrapping, each batch in one timer event", ScrollBars::Vertical, true},
        Way{"scrolling sideways, from code", ScrollBars::Horizontal, false},
        Way{"scrolling sideways, in timer events", ScrollBars::Horizontal, true}}) {
    SCOPED_TRACE(way.what);
    const ScrollBars bars = way.bars;
    Sample s;
    s.memo->SetScrollBars(bars);
    auto* box = Widget<QPlainTextEdit>(s.memo);
    ASSERT_NE(box, nullptr);
    int n = 0;
    auto rawLine = [&] {
      if (s.memo->LineCount() >= 101) s.memo->DeleteLine(0);
      s.memo->AddLine(n % 4 == 3 ? "line " + std::to_string(n) : BinaryLine(n));
      ++n;
    };
    struct Batch {
      const char* what;
      std::function<void()> edit;
    } batches[] = {
        {"the first line", rawLine},
        {"the memo filled",
         [&] {
           while (s.memo->LineCount() < 101) rawLine();
         }},
        {"lines of the raw display",
         [&] {
           for (int i = 0; i < 150; ++i) rawLine();
         }},
        {"a line in the middle deleted", [&] { s.memo->DeleteLine(50); }},
        {"the first lines deleted",
         [&] {
           for (int i = 0; i < 40; ++i) s.memo->DeleteLine(0);
         }},
        {"an empty line", [&] { s.memo->AddLine(""); }},
        {"the lines deleted from the front down to the empty one",
         [&] {
           while (s.memo->LineCount() > 1) s.memo->DeleteLine(0);
         }},
        {"a line after the sole empty one", rawLine},
        {"the last line deleted", [&] { s.memo->DeleteLine(s.memo->LineCount() - 1); }},
        {"cleared and filled again",
         [&] {
           s.memo->Clear();
           for (int i = 0; i < 120; ++i) rawLine();
         }},
    };
    for (const Batch& batch : batches) {
      SCOPED_TRACE(batch.what);
      if (way.inTimerEvents) {
        InOneTimerEvent(*s.form, batch.edit);
        // Shown as the event ended, or once a frame has gone by since the last batch.
        ASSERT_TRUE(RunUntil([&] { return Held(*box) == Joined(*s.memo); }));
      } else {
        batch.edit();
      }
      ExpectShowsTheLines(*box, *s.memo);
    }
    // The same lines given at once to a box of the same size draw the same text.
    Memo* fresh = s.form->Add<Memo>(nullptr, "Memo2");
    fresh->SetBounds(s.memo->Left(), s.memo->Top(), s.memo->Width(), s.memo->Height());
    fresh->SetReadOnly(true);
    fresh->SetScrollBars(bars);
    s.memo->SetVisible(false);
    for (const std::string& l : s.memo->Lines()) fresh->AddLine(l);
    s.memo->SetVisible(true);
    fresh->SetVisible(false);
    RunFor(20);
    // The text drawn. (A sideways scroll bar's range is the widest line the box has laid
    // out, and a box that follows keeps it past the line's deletion at the front.)
    const QImage followed = box->viewport()->grab().toImage();
    s.memo->SetVisible(false);
    fresh->SetVisible(true);
    RunFor(20);
    auto* freshBox = Widget<QPlainTextEdit>(fresh);
    ASSERT_NE(freshBox, nullptr);
    ASSERT_EQ(Held(*freshBox), Held(*box));
    EXPECT_TRUE(followed == freshBox->viewport()->grab().toImage());
  }
}

TEST_F(MemoViewTest, TheLinesOfOneTimerEventAreShownOnceAsItEnds) {
  Sample s;
  auto* box = Widget<QPlainTextEdit>(s.memo);
  ASSERT_NE(box, nullptr);
  for (int i = 0; i < 101; ++i) s.memo->AddLine(BinaryLine(i));
  int edits = 0;
  QObject::connect(box->document(), &QTextDocument::contentsChange, [&] { ++edits; });
  auto* timer = s.form->Add<Timer>(nullptr, "Timer1");
  int ticks = 0;
  QString duringTheEvent;
  timer->OnTimer = [&](Control*) {
    if (ticks++ > 0) return;
    for (int i = 0; i < 5; ++i) {
      s.memo->DeleteLine(0);
      s.memo->AddLine("tick line " + std::to_string(i));
    }
    duringTheEvent = Held(*box);
  };
  const QString before = Held(*box);
  edits = 0;
  timer->SetInterval(5);
  ASSERT_TRUE(RunUntil([&] { return ticks > 1; }));
  timer->SetEnabled(false);
  EXPECT_EQ(duringTheEvent, before) << "nothing shown before the event ends";
  EXPECT_EQ(edits, 2) << "one edit for the lines added, one for the lines deleted";
  ExpectShowsTheLines(*box, *s.memo);
  EXPECT_TRUE(Held(*box).endsWith("tick line 4"));
}

TEST_F(MemoViewTest, ABoxThatATimersHandlerOpensComesOverTheLinesItAddedSoFar) {
  Sample s;
  auto* box = Widget<QPlainTextEdit>(s.memo);
  ASSERT_NE(box, nullptr);
  auto* timer = s.form->Add<Timer>(nullptr, "Timer1");
  int ticks = 0;
  timer->OnTimer = [&](Control*) {
    if (ticks++ > 0) return;
    s.memo->AddLine("before the box");
    // Not delivered again while the box is open: no later event shows the line.
    timer->SetInterval(60000);
    MessageBox("Look", "Test");
    s.memo->AddLine("after the box");
  };
  QString whileOpen;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    if (whileOpen.isEmpty() && QApplication::activeModalWidget()) whileOpen = box->toPlainText();
  });
  look.start(5);
  BoxAnswerer answerer(QMessageBox::Ok, 100);
  timer->SetInterval(5);
  ASSERT_TRUE(RunUntil(
      [&] { return answerer.Seen().size() == 1 && !QApplication::activeModalWidget(); }, 5000));
  timer->SetEnabled(false);
  ASSERT_EQ(answerer.Seen().size(), 1u);
  EXPECT_EQ(whileOpen, "before the box");
  EXPECT_EQ(box->toPlainText(), "before the box\nafter the box");
}

TEST_F(MemoViewTest, ANewViewOfAMemoShowsAllItsLines) {
  // One line too: a new box's one empty block is no sign that it holds the line.
  for (const int lines : {1, 30}) {
    Sample s;
    for (int i = 0; i < lines; ++i) s.memo->AddLine(BinaryLine(i));
    ASSERT_EQ(Held(*Widget<QPlainTextEdit>(s.memo)), Joined(*s.memo));
    qtview::View other;
    toolkit::SetView(&other);
    s.form->Show();
    auto* box = qobject_cast<QPlainTextEdit*>(other.ObjectOf(s.memo));
    const QString shown = box ? Held(*box) : QString("no box");
    toolkit::SetView(&View());
    EXPECT_EQ(shown, Joined(*s.memo)) << lines << " lines";
  }
}

}  // namespace
}  // namespace qtviewtest
