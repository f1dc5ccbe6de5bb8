// Symbolic colours, as the windows name them. Only qtview maps them to RGB.
#pragma once

namespace toolkit {

enum class Color {
  clBtnFace,
  clWindow,
  clWindowText,
  clHighlight,
  clHighlightText,
  clInfoBk,
  clBlack,
  clWhite,
  clRed,
  clMaroon,
  clYellow,
  clLime,
  clGreen,
  clAqua,
  clBlue,
  clNavy,
  clSilver,
  clGray,
};

const char* ColorName(Color c);

}  // namespace toolkit
