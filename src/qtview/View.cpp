#include "qtview/View.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "qtview/FormWindow.h"
#include "qtview/Kinds.h"

namespace qtview {
namespace {

// Controls report changes from inside their constructors (a combo box sets its colour);
// only a control its form has adopted is complete enough to be shown.
bool Adopted(const toolkit::Control& c) {
  return c.OwnerForm() && c.OwnerForm()->Find(c.Name()) == &c;
}

// Windows and timers have no Qt parent: they go with the view, or with their control.
// Everything else is inside a window.
bool OwnedByView(const QObject* object) {
  auto* widget = qobject_cast<const QWidget*>(object);
  return (widget && widget->isWindow()) || qobject_cast<const QTimer*>(object);
}

}  // namespace

View::View() {
  frameEnd_.setSingleShot(true);
  frameEnd_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&frameEnd_, &QTimer::timeout,
                   [this] { Guarded([this] { RefreshDeferredNow(); }); });
}

View::~View() {
  std::vector<QPointer<QObject>> owned;
  for (auto& [control, object] : objects_)
    if (object && OwnedByView(object)) owned.push_back(object);
  objects_.clear();
  for (auto& object : owned) delete object.data();
}

QObject* View::ObjectOf(const toolkit::Control* control) const {
  auto it = objects_.find(control);
  return it == objects_.end() ? nullptr : it->second.data();
}

QWidget* View::WidgetOf(const toolkit::Control* control) const {
  return qobject_cast<QWidget*>(ObjectOf(control));
}

FormWindow* View::WindowOf(const toolkit::Form* form) const {
  return dynamic_cast<FormWindow*>(ObjectOf(form));
}

bool View::Shows(const toolkit::Control* control, const QObject* object) const {
  return object && ObjectOf(control) == object;
}

void View::ErrorNotShown() {
  // There is no one left to tell but the terminal.
  std::fputs("kvhost: an error could not be shown\n", stderr);
}

void View::Person(toolkit::Control* control, QObject* object, const std::function<void()>& action) {
  if (!Shows(control, object)) return;
  Guarded([&] {
    action();
    if (Shows(control, object)) Refresh(*control);
  });
}

void View::Changed(toolkit::Control& control) {
  if (QObject* object = ObjectOf(&control)) {
    // A memo the program fills is told of every line, two for each line of the raw
    // display (the first deleted, one added), and the 5 ms tick may add several: the
    // box shows them once, as the tick ends, and no more often than once a frame.
    // Outside a timer's event (a person's action, code at start-up) it follows at once.
    if (control.GetKind() == toolkit::Kind::Memo && timers_.Delivering()) {
      if (std::find(deferred_.begin(), deferred_.end(), &control) == deferred_.end())
        deferred_.push_back(&control);
      return;
    }
    Refresh(control);
    if (control.GetKind() == toolkit::Kind::Form)
      SyncVisibility(static_cast<toolkit::Form&>(control), *static_cast<FormWindow*>(object));
    return;
  }
  if (!Adopted(control)) return;
  // Timers run whether or not their window was ever shown, so a timer is built as soon
  // as it is known. Other controls wait for their window; a control added to a window
  // that is already built joins it.
  if (control.GetKind() == toolkit::Kind::Timer || ObjectOf(control.OwnerForm())) Ensure(control);
}

QObject* View::Ensure(toolkit::Control& control) {
  if (QObject* object = ObjectOf(&control)) return object;
  QObject* object = KindViewOf(control.GetKind()).create(*this, control);
  if (!object) return nullptr;
  objects_[&control] = object;
  Refresh(control);
  return object;
}

QWidget* View::ContainerFor(toolkit::Control* parent) {
  if (!parent) return nullptr;
  QObject* object = Ensure(*parent);
  if (parent->GetKind() == toolkit::Kind::Form) {
    auto* window = dynamic_cast<FormWindow*>(object);
    return window ? window->Client() : nullptr;
  }
  return qobject_cast<QWidget*>(object);
}

void View::Refresh(toolkit::Control& control) {
  QObject* object = ObjectOf(&control);
  if (!object) return;
  QSignalBlocker block(object);
  KindViewOf(control.GetKind()).refresh(*this, control, *object);
}

void View::RefreshDeferredInFrame() {
  // Drawing a box more often than a screen shows frames is work nobody sees: at 115200
  // baud the raw display gains a line every 13 ms or so, each a whole box to draw again.
  constexpr int kFrameMs = 20;
  const qint64 since = deferredShown_.isValid() ? deferredShown_.elapsed() : kFrameMs;
  if (since >= kFrameMs) return RefreshDeferredNow();
  if (!frameEnd_.isActive()) frameEnd_.start(static_cast<int>(kFrameMs - since));
}

void View::RefreshDeferredNow() {
  frameEnd_.stop();
  if (deferred_.empty()) return;
  deferredShown_.start();
  // Taken out first: whatever a refresh sets off starts a list of its own.
  std::vector<toolkit::Control*> controls;
  controls.swap(deferred_);
  for (toolkit::Control* control : controls) Refresh(*control);
}

void View::FormShown(toolkit::Form& form) {
  const bool fresh = ObjectOf(&form) == nullptr;
  auto* window = static_cast<FormWindow*>(Ensure(form));
  for (const auto& control : form.Controls()) Ensure(*control);
  if (fresh) {
    // The menu bar's height is known once its items are in.
    Refresh(form);
    Place(form, *window);
  }
  if (window->isVisible()) {
    // Shown again while open: to the front, but the keyboard focus stays where it is.
    window->raise();
    return;
  }
  Reveal(form, *window);
}

void View::FormHidden(toolkit::Form& form) {
  if (QWidget* window = WidgetOf(&form)) window->hide();
}

void View::SyncVisibility(toolkit::Form& form, FormWindow& window) {
  if (!form.Visible()) {
    window.hide();
  } else if (!window.isVisible() && !toolkit::Terminated()) {
    // Once the program is ending, a closed main window stays closed.
    Reveal(form, window);
  }
}

void View::Reveal(toolkit::Form& form, FormWindow& window) {
  // The state goes on last, once the window is placed and sized: a window minimised or
  // maximised before its move took the move for its client area's and kept where it was
  // then as the place it restores to, its title bar above the screen's top.
  window.ApplyWindowState(form.GetWindowState());
  window.show();
  window.raise();
  window.activateWindow();
}

void View::Place(toolkit::Form& form, FormWindow& window) {
  QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  // Centred, but the title bar and the left edge stay on the screen, so that a window
  // larger than the screen can still be moved and closed.
  auto centreOn = [&](const QRect& r) {
    const int x = r.x() + (r.width() - form.Width()) / 2;
    const int y = r.y() + (r.height() - form.Height()) / 2;
    window.move(std::max(x, area.x()), std::max(y, area.y()));
  };
  switch (form.GetPosition()) {
    case toolkit::Position::Designed:
      window.move(form.Left(), form.Top());
      return;
    case toolkit::Position::ScreenCenter:
      centreOn(area);
      return;
    case toolkit::Position::MainFormCenter: {
      toolkit::Form* main = toolkit::MainFormOf();
      QWidget* mainWindow = main && main != &form ? WidgetOf(main) : nullptr;
      centreOn(mainWindow ? mainWindow->frameGeometry() : area);
      return;
    }
  }
}

void View::Destroying(toolkit::Control& control) {
  // The control is half destroyed: only its address and kind may be used.
  deferred_.erase(std::remove(deferred_.begin(), deferred_.end(), &control), deferred_.end());
  auto it = objects_.find(&control);
  if (it == objects_.end()) return;
  QPointer<QObject> object = it->second;
  objects_.erase(it);
  if (!object) return;
  // Anything else is inside a window: it goes with the window. Its signals no longer
  // reach the control, which the view does not show any more.
  if (!OwnedByView(object)) return;
  if (auto* window = qobject_cast<QWidget*>(object.data())) window->hide();
  if (auto* timer = qobject_cast<QTimer*>(object.data())) timer->stop();
  Dispose(object);
}

void View::Dispose(QObject* object) {
  // A handler may destroy a window from inside one of that window's own events (a
  // click, a tick); Qt's code still runs on the object after the handler returns.
  if (inEvent_ > 0)
    object->deleteLater();
  else
    delete object;
}

}  // namespace qtview
