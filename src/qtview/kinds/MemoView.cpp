// A memo: a plain text box the program fills; a read-only memo takes no typing. The
// newest line stays in sight, as a memo scrolls when a line is added, and a memo that
// does not scroll sideways wraps its long lines. The box follows the lines change by
// change: a line added is a block appended, the first line deleted its block removed,
// so that a memo the program fills line by line (the raw display, a line at a time,
// the first deleted for each) lays out and shapes the new lines (and the line they
// follow, whose block the append touches), not the whole box.
#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>

#include "qtview/Kinds.h"
#include "qtview/View.h"
#include "qtview/kinds/Common.h"
#include "toolkit/Memo.h"

namespace qtview {
namespace {

QString JoinLines(const toolkit::Memo& memo) {
  QString text;
  for (std::size_t i = 0; i < memo.Lines().size(); ++i) {
    if (i > 0) text += QLatin1Char('\n');
    text += Q(memo.Lines()[i]);
  }
  return text;
}

// True when the box holds the memo's lines, one to a block, character for character
// (its toPlainText would give a no-break space, a byte 0xA0 of the logger's, as a blank).
bool HoldsTheLines(const QPlainTextEdit& box, const toolkit::Memo& memo) {
  const QTextDocument& document = *box.document();
  if (document.blockCount() != std::max(memo.LineCount(), 1)) return false;
  QTextBlock block = document.firstBlock();
  for (const std::string& line : memo.Lines()) {
    if (block.text() != Q(line)) return false;
    block = block.next();
  }
  return memo.LineCount() > 0 || document.isEmpty();
}

// The blocks from `block` on keep their shaped glyphs once laid out: the box paints
// every line in sight again as the lines move up, and would otherwise shape each anew
// at every paint.
void KeepGlyphs(QTextBlock block) {
  for (; block.isValid(); block = block.next()) block.layout()->setCacheEnabled(true);
}

// Brings the box from the lines it showed to the memo's lines by the changes alone;
// false, having changed nothing, where the changes cannot say it: anything but lines
// removed at the front and added at the end, a box a person may have typed into, a box
// that does not hold what the changes start from, or no line of it staying (the new
// lines are then all there is to set).
bool FollowChanges(QPlainTextEdit& box, const toolkit::Memo& memo,
                   const toolkit::LineChanges& changes) {
  if (changes.all || !box.isReadOnly()) return false;
  const int kept = memo.LineCount() - changes.addedAtEnd;
  const int shown = kept + changes.removedAtFront;
  QTextDocument& document = *box.document();
  // No lines and one empty line both show as one empty block.
  if (kept <= 0 || document.blockCount() != std::max(shown, 1)) return false;
  // Each edit in an edit block of its own. Inside one, the cursor does not lay out the
  // block it stands in to learn its x (the first block, out of sight); and two, not
  // one: a change reaching from the first block to the last would have the box lay
  // out every block again.
  QTextCursor cursor(&document);
  if (changes.addedAtEnd > 0) {
    QString added;
    for (int i = kept; i < memo.LineCount(); ++i) {
      added += QLatin1Char('\n');
      added += Q(memo.Lines()[static_cast<std::size_t>(i)]);
    }
    // When lines go at the front as well, the box learns of the new size and repaints
    // once, after that: the scroll bar's range then does not rise and fall back.
    QSignalBlocker quiet(changes.removedAtFront > 0 ? document.documentLayout() : nullptr);
    cursor.beginEditBlock();
    cursor.setPosition(document.characterCount() - 1);
    cursor.insertText(added);
    cursor.endEditBlock();
    KeepGlyphs(document.findBlockByNumber(shown - 1));
  }
  if (changes.removedAtFront > 0) {
    cursor.beginEditBlock();
    cursor.setPosition(0);
    cursor.setPosition(document.findBlockByNumber(changes.removedAtFront).position(),
                       QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.endEditBlock();
  }
  return true;
}

void ShowLines(QPlainTextEdit& box, toolkit::Memo& memo) {
  const toolkit::LineChanges changes = memo.TakeLineChanges();
  // A box that takes typing may hold a person's: it is compared whole every time.
  if (changes.None() && box.isReadOnly()) return;
  if (!FollowChanges(box, memo, changes)) {
    if (HoldsTheLines(box, memo)) return;
    box.setPlainText(JoinLines(memo));
    KeepGlyphs(box.document()->firstBlock());
  }
  box.verticalScrollBar()->setValue(box.verticalScrollBar()->maximum());
}

QObject* Create(View& view, toolkit::Control& control) {
  QWidget* parent = view.ContainerFor(control.Parent());
  if (!parent) return nullptr;
  auto* box = new QPlainTextEdit(parent);
  // Left to right whatever the design's reading order or the locale: an instrument's
  // line is read exactly as it came, "-12.50" never drawn "12.50-", trailing blanks
  // never leading.
  box->setLayoutDirection(Qt::LeftToRight);
  QTextOption option = box->document()->defaultTextOption();
  option.setTextDirection(Qt::LeftToRight);
  option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
  // A wrapped line breaks where text may break (after a blank, a comma between fields),
  // else anywhere: a long run of digits breaks at the box's edge.
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  box->document()->setDefaultTextOption(option);
  // The program's lines are no edits of a person's to undo, and a stream of them would
  // pile up in the undo history.
  box->document()->setUndoRedoEnabled(false);
  return box;
}

void Refresh(View&, toolkit::Control& control, QObject& object) {
  auto& memo = static_cast<toolkit::Memo&>(control);
  auto& box = static_cast<QPlainTextEdit&>(object);
  // Before the box is made read-only: a new box, not read-only yet, is set whole, as it
  // holds none of the lines, whatever the memo says changed since another box looked.
  ShowLines(box, memo);
  // Each set only when it changes: the box lays out its frame again at every set, and
  // a memo the program fills is refreshed for every line.
  if (box.isReadOnly() != memo.ReadOnly()) box.setReadOnly(memo.ReadOnly());
  using toolkit::ScrollBars;
  const ScrollBars bars = memo.GetScrollBars();
  const bool vertical = bars == ScrollBars::Vertical || bars == ScrollBars::Both;
  const bool horizontal = bars == ScrollBars::Horizontal || bars == ScrollBars::Both;
  const auto verticalPolicy = vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
  const auto horizontalPolicy = horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
  if (box.verticalScrollBarPolicy() != verticalPolicy)
    box.setVerticalScrollBarPolicy(verticalPolicy);
  if (box.horizontalScrollBarPolicy() != horizontalPolicy)
    box.setHorizontalScrollBarPolicy(horizontalPolicy);
  const auto wrap = memo.WrapsLines() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap;
  if (box.lineWrapMode() != wrap) box.setLineWrapMode(wrap);
  // Shaped as ever, not from the glyphs' own advances as labels are: without the shaper
  // a logger's control bytes would take no room at all, where they show as boxes.
  ApplyFont(box, memo);
  ApplyColors(box, memo, QPalette::Base, false);
  Place(box, memo);
}

}  // namespace

const KindView kMemoView{Create, Refresh};

}  // namespace qtview
