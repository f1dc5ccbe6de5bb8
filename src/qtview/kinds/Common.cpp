/*
 * Carries a control's text, colours, font and bounds onto the Qt widget that shows it, for the
 * kind views' Refresh functions. ApplyColors and PaintRole edit a copy of the widget's palette and
 * set it back only when an entry differs. ApplyFont likewise sets the font only when it differs,
 * so a refresh that changes nothing leaves the widget as it is.
 */
#include "qtview/kinds/Common.h"

#include <QApplication>
#include <QWidget>

#include "qtview/Colors.h"

namespace qtview {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

QStringList ToList(const std::vector<std::string>& items) {
  QStringList list;
  for (const auto& item : items) list << Q(item);
  return list;
}

// Disabled text keeps the style's grey.
void ApplyColors(QWidget& widget, const toolkit::Control& control, QPalette::ColorRole back,
                 bool fill) {
  QPalette palette = widget.palette();
  bool dirty = false;
  auto put = [&](QPalette::ColorGroup group, QPalette::ColorRole role, const QColor& color) {
    if (palette.color(group, role) == color) return;
    palette.setColor(group, role, color);
    dirty = true;
  };
  const QColor backColor = ToQColor(control.GetColor());
  const QColor textColor = ToQColor(control.FontColor());
  // The background goes to all three groups, so a disabled control keeps its own colour.
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    put(group, back, backColor);
  for (auto group : {QPalette::Active, QPalette::Inactive})
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      put(group, role, textColor);
  // One setPalette carries every change at once.
  if (dirty) widget.setPalette(palette);
  if (widget.autoFillBackground() != fill) widget.setAutoFillBackground(fill);
}

void PaintRole(QWidget& widget, QPalette::ColorRole role, const QColor& color) {
  QPalette palette = widget.palette();
  bool dirty = false;
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    if (palette.color(group, role) == color) continue;
    palette.setColor(group, role, color);
    dirty = true;
  }
  if (dirty) widget.setPalette(palette);
}

void ApplyFont(QWidget& widget, const toolkit::Control& control, QFont::StyleStrategy strategy) {
  // Starts from the application's font for this widget rather than widget.font(), so families,
  // bold or underline from an earlier refresh do not carry over.
  QFont font = QApplication::font(&widget);
  if (strategy != QFont::PreferDefault) font.setStyleStrategy(strategy);
  // An empty name keeps the application's families.
  if (!control.FontName().empty()) {
    QStringList families{Q(control.FontName())};
    // Where the family is missing, a face of its pitch: Courier New's metric twin first.
    if (control.GetFontPitch() == toolkit::FontPitch::Fixed)
      families << QStringLiteral("Liberation Mono") << QStringLiteral("DejaVu Sans Mono");
    font.setFamilies(families);
  }
  if (control.GetFontPitch() == toolkit::FontPitch::Fixed) {
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
  }
  font.setBold(control.FontBold());
  font.setUnderline(control.FontUnderline());
  if (widget.font() != font) widget.setFont(font);
}

QRect Bounds(const toolkit::Control& control) {
  return QRect(control.Left(), control.Top(), control.Width(), control.Height());
}

// Enabled, hint, geometry and visibility are set on every call, unlike colours and font.
void Place(QWidget& widget, const toolkit::Control& control, const QRect& geometry) {
  widget.setEnabled(control.Enabled());
  widget.setToolTip(Q(control.Hint()));
  widget.setGeometry(geometry);
  widget.setVisible(control.Visible());
}

}  // namespace qtview
