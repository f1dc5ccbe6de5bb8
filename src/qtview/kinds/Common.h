// What the kind views share: text, colours, font and placing a widget at its bounds.
#pragma once

#include <QFont>
#include <QPalette>
#include <QRect>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "toolkit/Control.h"

class QWidget;

namespace qtview {

// Toolkit text is UTF-8 both ways: what code writes, and what a person types (handed
// on as QString::toStdString). Where it becomes the Latin-1 of the logger and the
// files is platform/Latin1.h.
QString Q(const std::string& s);
QStringList ToList(const std::vector<std::string>& items);

// True when the widget (anything with count() and itemText(i)) holds exactly `items`.
template <class W>
bool SameItems(const W& widget, const std::vector<std::string>& items) {
  if (widget.count() != static_cast<int>(items.size())) return false;
  for (int i = 0; i < widget.count(); ++i)
    if (widget.itemText(i) != Q(items[i])) return false;
  return true;
}

// The control's colour goes to the role the widget paints its background with, and
// the background is filled or not; the font colour goes to every text role.
void ApplyColors(QWidget& widget, const toolkit::Control& control, QPalette::ColorRole back,
                 bool fill);
// Sets `role` to `color` in every colour group.
void PaintRole(QWidget& widget, QPalette::ColorRole role, const QColor& color);
// The control's font. Labels and panels, whose texts the program rewrites as it runs
// (the host clock every second), ask for `QFont::PreferNoShaping`: their Latin text is
// measured and drawn from the glyphs' own advances, without kerning, so that a change
// does not run the text shaper twice (its size, then its paint), the largest part of
// the work of an idle second.
void ApplyFont(QWidget& widget, const toolkit::Control& control,
               QFont::StyleStrategy strategy = QFont::PreferDefault);

QRect Bounds(const toolkit::Control& control);
// The control's enabled and visible flags, and `geometry` within its parent.
void Place(QWidget& widget, const toolkit::Control& control, const QRect& geometry);
inline void Place(QWidget& widget, const toolkit::Control& control) {
  Place(widget, control, Bounds(control));
}

}  // namespace qtview
