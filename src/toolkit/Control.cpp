/*
 * Implements the base control: the single view pointer that hears of every change and destruction,
 * the colour names, the error box and the property setters. Setters go through Set or SetBounds,
 * which call Changed only when a value differs, so the view refreshes without any handler running.
 * Only UserClick fires OnClick, and it does so through Fire, which runs the handler inside
 * Dispatch.
 */
#include "toolkit/Control.h"

#include <exception>
#include <string>

#include "toolkit/Dialogs.h"
#include "toolkit/Form.h"

namespace toolkit {
namespace {
// Null until SetView is called; while it is null, changes and destruction go unreported.
View* gView = nullptr;
}

void SetView(View* view) {
  gView = view;
}
View* GetView() {
  return gView;
}

const char* ColorName(Color c) {
  switch (c) {
    case Color::clBtnFace:
      return "clBtnFace";
    case Color::clWindow:
      return "clWindow";
    case Color::clWindowText:
      return "clWindowText";
    case Color::clHighlight:
      return "clHighlight";
    case Color::clHighlightText:
      return "clHighlightText";
    case Color::clInfoBk:
      return "clInfoBk";
    case Color::clBlack:
      return "clBlack";
    case Color::clWhite:
      return "clWhite";
    case Color::clRed:
      return "clRed";
    case Color::clMaroon:
      return "clMaroon";
    case Color::clYellow:
      return "clYellow";
    case Color::clLime:
      return "clLime";
    case Color::clGreen:
      return "clGreen";
    case Color::clAqua:
      return "clAqua";
    case Color::clBlue:
      return "clBlue";
    case Color::clNavy:
      return "clNavy";
    case Color::clSilver:
      return "clSilver";
    case Color::clGray:
      return "clGray";
  }
  // Reached only for a value outside the enumerators, such as one cast from an integer.
  return "?";
}

void ShowError(const std::string& text) {
  MessageBox(text, "KV Logger Host", Buttons::OK, Icon::Error);
}

Control::Control(Kind kind, Form* form, Control* parent, std::string name)
    : kind_(kind), form_(form), parent_(parent), name_(std::move(name)) {
  // Children are listed in construction order, which PageControl::Pages takes as its page order.
  if (parent_) parent_->children_.push_back(this);
  // Menus, timers and dialogs are not drawn; windows start hidden.
  if (kind == Kind::Form) visible_ = false;
}

Control::~Control() {
  if (gView) gView->Destroying(*this);
}

void Control::Changed() {
  if (gView) gView->Changed(*this);
}

// An empty handler is skipped without entering Dispatch; an exception from a set one ends in the
// error box, not in the caller.
[[gnu::hot]] void Control::Fire(const Handler& h) {
  if (h) Dispatch([&] { h(this); });
}

void Control::SetVisible(bool v) {
  Set(visible_, v);
}

void Control::SetEnabled(bool e) {
  Set(enabled_, e);
}

void Control::SetBounds(int left, int top, int width, int height) {
  // Writing the same four values reports nothing, and a move plus resize in one call gives one
  // Changed instead of four.
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Changed();
}

void Control::SetCaption(const std::string& text) {
  Set(caption_, text);
}

void Control::SetHint(const std::string& text) {
  Set(hint_, text);
}

void Control::SetColor(Color c) {
  Set(color_, c);
}

void Control::SetFontColor(Color c) {
  Set(fontColor_, c);
}

void Control::SetFontBold(bool b) {
  Set(fontBold_, b);
}

void Control::SetFontUnderline(bool u) {
  Set(fontUnderline_, u);
}

void Control::SetFontName(const std::string& family) {
  Set(fontName_, family);
}

void Control::SetFontPitch(FontPitch p) {
  Set(fontPitch_, p);
}

// A disabled control ignores the click entirely: it does not even end typing in an edit.
void Control::UserClick() {
  if (!enabled_) return;
  EndTyping();
  Fire(OnClick);
}

}  // namespace toolkit
