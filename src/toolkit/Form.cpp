/*
 * Implements a window that owns its controls, finds them by name and converts between outer size
 * and client size. Adopting a main menu changes that conversion. User-driven methods compare
 * against the current state and fire OnResize only on a change. Closing goes through OnClose; the
 * main form then ends the program. File-scope globals hold the main form, the terminated flag, the
 * quit hook and the screen area, all shared by every form.
 */
#include "toolkit/Form.h"

#include <stdexcept>

#include "toolkit/Controls.h"

namespace toolkit {
namespace {
Form* gMainForm = nullptr;
bool gTerminated = false;
std::function<void()> gQuitHook;
ScreenArea gScreenArea;
}  // namespace

void SetScreenArea(ScreenArea area) {
  gScreenArea = area;
}
ScreenArea GetScreenArea() {
  return gScreenArea;
}

Form::Form(std::string name) : Control(Kind::Form, this, nullptr, std::move(name)) {}

Form::~Form() {
  // Stops MainFormOf from returning a destroyed form.
  if (gMainForm == this) gMainForm = nullptr;
  // Children go before the form, last created first.
  while (!owned_.empty()) owned_.pop_back();
}

// The form's own name is reserved too, because Find returns the form itself for it.
void Form::CheckNewName(const std::string& name) const {
  // Two controls of one window never share a name: Find would give only one of them.
  if (name == Name() || byName_.count(name) != 0)
    throw std::logic_error("window " + Name() + " has two controls named " + name);
}

void Form::Adopt(std::unique_ptr<Control> c) {
  // Only the first MainMenu becomes menu_, which adds kMenuBar to the frame. A later one is an
  // ordinary control.
  if (c->GetKind() == Kind::MainMenu && !menu_) menu_ = static_cast<MainMenu*>(c.get());
  byName_[c->Name()] = c.get();
  owned_.push_back(std::move(c));
  // The view hears of the control only once the form owns it, so owned_.back() is the new control.
  if (View* v = GetView()) v->Added(*owned_.back());
}

Control* Form::Find(const std::string& name) const {
  if (name == Name()) return const_cast<Form*>(this);
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

int Form::ClientWidth() const {
  return Width() - 2 * FrameMetrics::kBorder;
}

int Form::ClientHeight() const {
  // Example: Height 300 with a menu gives 300 - 8 - 23 - 20 = 249.
  return Height() - 2 * FrameMetrics::kBorder - FrameMetrics::kCaption -
         (menu_ ? FrameMetrics::kMenuBar : 0);
}

void Form::SetClientSize(int width, int height) {
  // This is the inverse of ClientWidth and ClientHeight: SetClientSize(392, 249) on a form with a
  // menu gives 400 x 300. It uses the menu state at the time of the call.
  SetBounds(Left(), Top(), width + 2 * FrameMetrics::kBorder,
            height + 2 * FrameMetrics::kBorder + FrameMetrics::kCaption +
                (menu_ ? FrameMetrics::kMenuBar : 0));
}

void Form::SetPosition(Position p) {
  Set(position_, p);
}

void Form::SetFormStyle(FormStyle s) {
  Set(style_, s);
}

void Form::SetWindowState(WindowState s) {
  Set(windowState_, s);
}

void Form::Show() {
  SetVisible(true);
  if (View* v = GetView()) v->FormShown(*this);
}

void Form::Hide() {
  // Only Hide skips a form that is already hidden; Show always notifies the view.
  if (!Visible()) return;
  SetVisible(false);
  if (View* v = GetView()) v->FormHidden(*this);
}

void Form::UserResizeClient(int clientWidth, int clientHeight) {
  if (clientWidth == ClientWidth() && clientHeight == ClientHeight()) return;
  SetClientSize(clientWidth, clientHeight);
  Fire(OnResize);
}

void Form::UserSetWindowState(WindowState s) {
  if (s == windowState_) return;
  SetWindowState(s);
  Fire(OnResize);
}

void Form::UserClose() {
  EndTyping();
  bool close = true;
  // close starts true, so a missing handler, or one that leaves it, lets the close go ahead.
  if (OnClose) Dispatch([&] { OnClose(this, close); });
  if (!close) return;
  if (this == gMainForm) {
    // The main form is not hidden; it only sets the flag and runs the quit hook.
    Terminate();
    return;
  }
  Hide();
}

void SetMainForm(Form* form) {
  gMainForm = form;
}
Form* MainFormOf() {
  return gMainForm;
}

void Terminate() {
  // The flag is set before the hook runs, so the hook already sees Terminated() as true.
  gTerminated = true;
  if (gQuitHook) gQuitHook();
}
bool Terminated() {
  return gTerminated;
}
void ResetTerminated() {
  gTerminated = false;
}
void SetQuitHook(std::function<void()> hook) {
  gQuitHook = std::move(hook);
}

}  // namespace toolkit
