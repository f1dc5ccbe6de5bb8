// Shows toolkit forms as Qt widgets and feeds a person's input back in. The view keeps
// no state of the program's: it holds only which Qt object shows which control, reads
// the control whenever the control says it changed, and turns a person's input into the
// control's User... call.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <unordered_map>

#include "qtview/TimerDelivery.h"
#include "toolkit/Toolkit.h"

class QObject;
class QWidget;

namespace qtview {

class FormWindow;

class View : public toolkit::View {
 public:
  View();
  ~View() override;
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  void Changed(toolkit::Control& control) override;
  void FormShown(toolkit::Form& form) override;
  void FormHidden(toolkit::Form& form) override;
  void Destroying(toolkit::Control& control) override;

  // What shows a control: a form's FormWindow, a widget, the menu bar, a QAction or a
  // QTimer; nullptr when not built yet (and always for a file dialog).
  QObject* ObjectOf(const toolkit::Control* control) const;
  QWidget* WidgetOf(const toolkit::Control* control) const;
  FormWindow* WindowOf(const toolkit::Form* form) const;
  // True while `object` is what shows `control` (both may have gone meanwhile).
  bool Shows(const toolkit::Control* control, const QObject* object) const;

  // A person's action on `control`, shown by `object`: nothing when the control has gone
  // meanwhile; afterwards the Qt object is refreshed from the control, so that Qt's own
  // reaction to the input (a toggled check mark, a page it switched to) never outlives
  // what the toolkit decided.
  void Person(toolkit::Control* control, QObject* object, const std::function<void()>& action);
  // Runs view code for a Qt event: an exception is shown and stops here, never crossing
  // into Qt's event loop. Inline, as toolkit::Dispatch is.
  template <class Body>
  void Guarded(Body&& body) {
    ++inEvent_;
    try {
      toolkit::Dispatch(body);
    } catch (...) {
      ErrorNotShown();
    }
    --inEvent_;
  }
  // The timers' events, and their delivery again during a box.
  TimerDelivery& Timers() { return timers_; }

  // For the kind views (qtview/kinds/): the object of `control`, built (with its parents)
  // when not built yet; nullptr when it cannot be shown (yet).
  QObject* Ensure(toolkit::Control& control);
  // The widget that children of `parent` are laid out in.
  QWidget* ContainerFor(toolkit::Control* parent);
  // Reads the control into its object, under a QSignalBlocker.
  void Refresh(toolkit::Control& control);
  // As a timer's event ends: refreshes the memos whose changes it left there, once a
  // frame has gone by since they were last refreshed so, else at the frame's end.
  // Inline: the 5 ms tick ends here, nearly always with nothing left.
  void RefreshDeferred() {
    if (!deferred_.empty()) RefreshDeferredInFrame();
  }
  // Refreshes them now, as a box opens over the window.
  void RefreshDeferredNow();

 private:
  // Showing an error failed as well: the terminal is told.
  static void ErrorNotShown();
  void SyncVisibility(toolkit::Form& form, FormWindow& window);
  // Shows a hidden window in its form's state, to the front.
  void Reveal(toolkit::Form& form, FormWindow& window);
  void Place(toolkit::Form& form, FormWindow& window);
  // Deletes a window or timer; later when inside one of its own events.
  void Dispose(QObject* object);
  void RefreshDeferredInFrame();

  std::unordered_map<const toolkit::Control*, QPointer<QObject>> objects_;
  int inEvent_ = 0;  // depth of Qt events being handled through Guarded
  // Memos changed during timers' events and not refreshed yet, each once, in the order
  // they first changed; when they were last refreshed, and the frame's end then.
  std::vector<toolkit::Control*> deferred_;
  QElapsedTimer deferredShown_;
  QTimer frameEnd_;
  TimerDelivery timers_{*this};
};

}  // namespace qtview
