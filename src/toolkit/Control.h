// The headless form layer: every window is a Form holding named controls. The rules
// of the original form library live here once, so that no handler has to think about
// them: writing a property from code fires no event; a person's action (the User...
// methods, called by qtview and by tests) fires the events that action fires.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/Color.h"

namespace toolkit {

class Control;
class Form;

enum class Kind {
  Form,
  Label,
  Button,
  Panel,
  GroupBox,
  ComboBox,
  ListBox,
  PageControl,
  TabSheet,
  MainMenu,
  MenuItem,
  Timer,
  FileDialog,
  CheckBox,
  // Kinds whose classes are still to come, listed so that adding one leaves this be.
  Edit,
  MaskEdit,
  RadioGroup,
  Memo,
  UpDown,
  ProgressBar,
};

enum class Alignment { Left, Right, Center };

// Whether a font's characters all take one width. A view that lacks the named family
// takes a face of the same pitch in its place.
enum class FontPitch { Default, Fixed, Variable };

// What the view is told. The view keeps no state of its own: it reads the control.
class View {
 public:
  virtual ~View() = default;
  virtual void Changed(Control& control) = 0;
  // A form was shown; shown again while already open, it is raised without
  // taking the keyboard focus.
  virtual void FormShown(Form& form) = 0;
  virtual void FormHidden(Form& form) = 0;
  virtual void Destroying(Control& control) = 0;
  // A form took a new control (after its constructor ran).
  virtual void Added(Control& control) { Changed(control); }
};
void SetView(View* view);
View* GetView();

// The box that shows an error nobody handled.
void ShowError(const std::string& text);
// Runs one event's handler: an exception that escapes it is shown in a message box
// and the program goes on. Every event from a person or a timer enters here. Inline:
// the 5 ms tick enters here twice, 200 times a second, and each call out of line was a
// cold function of its own.
template <class Handler>
void Dispatch(Handler&& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    ShowError(e.what());
  } catch (...) {
    ShowError("Unknown error.");
  }
}

// A person's action elsewhere ends the typing in the edit last typed into, as the
// keyboard focus leaving it would (Edit::UserLeave). Every User... action on another
// control calls it before it does anything, so that a click's handler reads what the
// window shows.
void EndTyping();

using Handler = std::function<void(Control* sender)>;

class Control {
 public:
  Control(Kind kind, Form* form, Control* parent, std::string name);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  Kind GetKind() const { return kind_; }
  const std::string& Name() const { return name_; }
  Control* Parent() const { return parent_; }
  Form* OwnerForm() const { return form_; }
  const std::vector<Control*>& Children() const { return children_; }

  // The control's own flag: a control on a hidden page or in a window not yet
  // shown is still visible if its flag says so.
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool e);

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  virtual void SetBounds(int left, int top, int width, int height);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& text);
  // The text shown while the pointer rests on the control ("": none).
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& text);

  Color GetColor() const { return color_; }
  void SetColor(Color c);
  Color FontColor() const { return fontColor_; }
  void SetFontColor(Color c);
  bool FontBold() const { return fontBold_; }
  void SetFontBold(bool b);
  bool FontUnderline() const { return fontUnderline_; }
  void SetFontUnderline(bool u);
  // The font's family, as "Courier New"; "": the face every window shows.
  const std::string& FontName() const { return fontName_; }
  void SetFontName(const std::string& family);
  FontPitch GetFontPitch() const { return fontPitch_; }
  void SetFontPitch(FontPitch p);

  Handler OnClick;
  // A person's click: fires OnClick when the control is enabled (a kind whose click
  // changes it first, a check box, says so).
  virtual void UserClick();

 protected:
  // Tells the view to refresh; never calls a handler.
  void Changed();
  // A property written from code: the view hears of it only when its value changes.
  template <class T>
  void Set(T& field, const T& value) {
    if (field == value) return;
    field = value;
    Changed();
  }
  void Fire(const Handler& h);

 private:
  friend class Form;
  Kind kind_;
  Form* form_;
  Control* parent_;
  std::string name_;
  std::vector<Control*> children_;
  bool visible_ = true;
  bool enabled_ = true;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  std::string caption_;
  std::string hint_;
  Color color_ = Color::clBtnFace;
  Color fontColor_ = Color::clWindowText;
  bool fontBold_ = false;
  bool fontUnderline_ = false;
  std::string fontName_;
  FontPitch fontPitch_ = FontPitch::Default;
};

}  // namespace toolkit
