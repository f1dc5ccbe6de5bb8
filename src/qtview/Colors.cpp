/*
 * Turns each symbolic toolkit colour into a fixed RGB QColor through one switch. Nothing is stored
 * or shared, so each call just builds and returns a value.
 */
#include "qtview/Colors.h"

namespace qtview {

// The system colours are those of the classic desktop theme the windows were drawn for.
QColor ToQColor(toolkit::Color c) {
  using toolkit::Color;
  // There is no default case, so every enumerator is listed and its RGB stays beside its name.
  switch (c) {
    case Color::clBtnFace:
      return QColor(0xF0, 0xF0, 0xF0);
    case Color::clWindow:
      return QColor(0xFF, 0xFF, 0xFF);
    case Color::clWindowText:
      return QColor(0x00, 0x00, 0x00);
    case Color::clHighlight:
      return QColor(0x00, 0x78, 0xD7);
    case Color::clHighlightText:
      return QColor(0xFF, 0xFF, 0xFF);
    case Color::clInfoBk:
      return QColor(0xFF, 0xFF, 0xE1);
    case Color::clBlack:
      return QColor(0x00, 0x00, 0x00);
    case Color::clWhite:
      return QColor(0xFF, 0xFF, 0xFF);
    case Color::clRed:
      return QColor(0xFF, 0x00, 0x00);
    case Color::clMaroon:
      return QColor(0x80, 0x00, 0x00);
    case Color::clYellow:
      return QColor(0xFF, 0xFF, 0x00);
    case Color::clLime:
      return QColor(0x00, 0xFF, 0x00);
    case Color::clGreen:
      return QColor(0x00, 0x80, 0x00);
    case Color::clAqua:
      return QColor(0x00, 0xFF, 0xFF);
    case Color::clBlue:
      return QColor(0x00, 0x00, 0xFF);
    case Color::clNavy:
      return QColor(0x00, 0x00, 0x80);
    case Color::clSilver:
      return QColor(0xC0, 0xC0, 0xC0);
    case Color::clGray:
      return QColor(0x80, 0x80, 0x80);
  }
  // Reached only by a value outside the listed enumerators; it falls back to the button-face grey,
  // the same as clBtnFace.
  return QColor(0xF0, 0xF0, 0xF0);
}

}  // namespace qtview
