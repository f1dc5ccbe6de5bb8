// A memo: a plain text box the program fills; a read-only memo takes no typing. The
// newest line stays in sight, as a memo scrolls when a line is added, and a memo that
// does not scroll sideways wraps its long lines.
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextOption>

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
  return box;
}

void Refresh(View&, toolkit::Control& control, QObject& object) {
  auto& memo = static_cast<toolkit::Memo&>(control);
  auto& box = static_cast<QPlainTextEdit&>(object);
  const QString text = JoinLines(memo);
  if (box.toPlainText() != text) {
    box.setPlainText(text);
    box.verticalScrollBar()->setValue(box.verticalScrollBar()->maximum());
  }
  box.setReadOnly(memo.ReadOnly());
  using toolkit::ScrollBars;
  const ScrollBars bars = memo.GetScrollBars();
  const bool vertical = bars == ScrollBars::Vertical || bars == ScrollBars::Both;
  const bool horizontal = bars == ScrollBars::Horizontal || bars == ScrollBars::Both;
  box.setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  box.setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  const auto wrap = memo.WrapsLines() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap;
  if (box.lineWrapMode() != wrap) box.setLineWrapMode(wrap);
  ApplyFont(box, memo);
  ApplyColors(box, memo, QPalette::Base, false);
  Place(box, memo);
}

}  // namespace

const KindView kMemoView{Create, Refresh};

}  // namespace qtview
