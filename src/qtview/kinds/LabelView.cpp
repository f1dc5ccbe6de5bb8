// A label: plain text, as wide as its text; a click on it is the control's click. A TAB
// in the text stands to the next tab stop, eight average characters apart, as the
// original labels drew it, and at least a character wide; the caption keeps its TAB.
#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

#include "qtview/Filters.h"
#include "qtview/Kinds.h"
#include "qtview/View.h"
#include "qtview/kinds/Common.h"
#include "toolkit/Controls.h"

namespace qtview {
namespace {

Qt::Alignment LabelAlignment(toolkit::Alignment a) {
  switch (a) {
    case toolkit::Alignment::Left:
      return Qt::AlignLeft | Qt::AlignTop;
    case toolkit::Alignment::Right:
      return Qt::AlignRight | Qt::AlignTop;
    case toolkit::Alignment::Center:
      return Qt::AlignHCenter | Qt::AlignTop;
  }
  return Qt::AlignLeft | Qt::AlignTop;
}

// `text` with each TAB drawn as the blanks that reach the next tab stop of `metrics`.
QString ExpandTabs(const QString& text, const QFontMetrics& metrics) {
  if (!text.contains(QLatin1Char('\t'))) return text;
  const int stop = std::max(1, 8 * metrics.averageCharWidth());
  const int blank = std::max(1, metrics.horizontalAdvance(QLatin1Char(' ')));
  QString shown;
  int lineStart = 0;
  for (const QChar c : text) {
    if (c == QLatin1Char('\n')) lineStart = static_cast<int>(shown.size()) + 1;
    if (c != QLatin1Char('\t')) {
      shown += c;
      continue;
    }
    // The next stop at least a character away, so that a TAB never reads as nothing.
    const int at = metrics.horizontalAdvance(shown.mid(lineStart));
    const int next = ((at + metrics.averageCharWidth() - 1) / stop + 1) * stop;
    shown += QString(std::max(1, (next - at + blank / 2) / blank), QLatin1Char(' '));
  }
  return shown;
}

// A label is as wide as its text, at least its designed box: a right-aligned label
// keeps its right edge and grows to the left, a left-aligned one grows to the right.
QRect LabelGeometry(const toolkit::Label& label, const QLabel& widget) {
  const QSize text = widget.sizeHint();
  const int width = std::max(label.Width(), text.width());
  const int height = std::max(label.Height(), text.height());
  int left = label.Left();
  switch (label.GetAlignment()) {
    case toolkit::Alignment::Left:
      break;
    case toolkit::Alignment::Right:
      left = label.Left() + label.Width() - width;
      break;
    case toolkit::Alignment::Center:
      left = label.Left() - (width - label.Width()) / 2;
      break;
  }
  return QRect(left, label.Top(), width, height);
}

QObject* Create(View& view, toolkit::Control& control) {
  QWidget* parent = view.ContainerFor(control.Parent());
  if (!parent) return nullptr;
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  new ClickFilter(view, control, label);
  return label;
}

void Refresh(View&, toolkit::Control& control, QObject& object) {
  auto& label = static_cast<toolkit::Label&>(control);
  auto& widget = static_cast<QLabel&>(object);
  QString text = Q(label.Caption());
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  // The font first: the tab stops are measured in it.
  ApplyFont(widget, label, QFont::PreferNoShaping);
  widget.setText(ExpandTabs(text, widget.fontMetrics()));
  widget.setAlignment(LabelAlignment(label.GetAlignment()));
  // A label at its default colour lets its parent show through (a label on a yellow
  // group box is yellow); a colour the program gave it is painted.
  const bool own = label.GetColor() != toolkit::Color::clBtnFace;
  ApplyColors(widget, label, QPalette::Window, own || !label.Transparent());
  Place(widget, label, LabelGeometry(label, widget));
}

}  // namespace

const KindView kLabelView{Create, Refresh};

}  // namespace qtview
