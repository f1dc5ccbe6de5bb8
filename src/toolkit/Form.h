// A window: owns its controls and finds them by name.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/Control.h"

namespace toolkit {

class MainMenu;

enum class Position { Designed, ScreenCenter, MainFormCenter };
enum class FormStyle { Normal, StayOnTop };
// The numbers are the ones the host setup file stores.
enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };

// Frame metrics, declared once: a form's Width and Height are its outer size (as
// the host setup file stores them); the client area the layout uses is derived.
struct FrameMetrics {
  static constexpr int kBorder = 4;    // each of left, right and bottom
  static constexpr int kCaption = 23;  // title bar, below the top border
  static constexpr int kMenuBar = 20;  // when the form has a main menu
};

// The work area of the screen the windows are shown on (the desktop less its panels),
// told by the view; 0 x 0 while no view knows it.
struct ScreenArea {
  int width = 0;
  int height = 0;
};
void SetScreenArea(ScreenArea area);
ScreenArea GetScreenArea();

class Form : public Control {
 public:
  explicit Form(std::string name);
  ~Form() override;

  // Creates a control owned by this form, with `parent` (nullptr: the form) as its
  // visual parent. A name the form already has is refused (std::logic_error)
  // before anything is made.
  template <class T>
  T* Add(Control* parent, const std::string& name) {
    CheckNewName(name);
    auto c = std::make_unique<T>(this, parent ? parent : this, name);
    T* raw = c.get();
    Adopt(std::move(c));
    return raw;
  }

  Control* Find(const std::string& name) const;
  template <class T>
  T* Find(const std::string& name) const {
    return dynamic_cast<T*>(Find(name));
  }
  // Every control in creation order.
  const std::vector<std::unique_ptr<Control>>& Controls() const { return owned_; }

  MainMenu* Menu() const { return menu_; }

  int ClientWidth() const;
  int ClientHeight() const;
  void SetClientSize(int width, int height);

  Position GetPosition() const { return position_; }
  void SetPosition(Position p);
  FormStyle GetFormStyle() const { return style_; }
  void SetFormStyle(FormStyle s);
  // Set from code it fires nothing, as every property; Width and Height stay the size
  // the window has in that state.
  WindowState GetWindowState() const { return windowState_; }
  void SetWindowState(WindowState s);

  // Shown means Visible. Show on a shown form raises it.
  void Show();
  void Hide();

  Handler OnResize;
  // Called before a person's close; set `close` false to keep the form open.
  std::function<void(Control* sender, bool& close)> OnClose;

  // A person resized the window to this client size: fires OnResize.
  void UserResizeClient(int clientWidth, int clientHeight);
  // A person minimised, maximised or restored the window: fires OnResize on a change.
  void UserSetWindowState(WindowState s);
  // A person closed the window (close box, Alt+F4): a secondary form hides; the
  // main form ends the program.
  void UserClose();

 private:
  void CheckNewName(const std::string& name) const;
  void Adopt(std::unique_ptr<Control> c);

  std::vector<std::unique_ptr<Control>> owned_;
  std::map<std::string, Control*> byName_;
  MainMenu* menu_ = nullptr;
  Position position_ = Position::Designed;
  FormStyle style_ = FormStyle::Normal;
  WindowState windowState_ = WindowState::Normal;
};

// The application: which form is the main one, and how the program ends.
void SetMainForm(Form* form);
Form* MainFormOf();
// Ends the program: the view's quit hook ends the event loop.
void Terminate();
bool Terminated();
void ResetTerminated();
void SetQuitHook(std::function<void()> hook);

}  // namespace toolkit
