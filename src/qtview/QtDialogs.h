// The dialogs service on Qt's own widgets: QMessageBox, QApplication::beep and a
// QFileDialog that is never the desktop's native one. Each box runs its own loop, in
// which the timers and the port watches keep running; the timers whose handler opened
// the box are delivered again by the box (TimerDelivery).
#pragma once

#include <QStringList>

#include "toolkit/Dialogs.h"

class QWidget;

namespace qtview {

class View;

class QtDialogs : public toolkit::Dialogs {
 public:
  explicit QtDialogs(View& view) : view_(view) {}

  toolkit::Answer MessageBox(const std::string& text, const std::string& caption,
                             toolkit::Buttons buttons, toolkit::Icon icon) override;
  void Beep(toolkit::BeepKind kind) override;
  std::optional<std::string> ChooseFile(const toolkit::FileDialogRequest& request) override;

 private:
  QWidget* Owner() const;
  View& view_;
};

// "Host Setup (*.kvh)|*.kvh|All files (*.*)|*.*" as Qt's name filters: one entry per
// description and mask pair, "Host Setup (*.kvh)" and "All files (*)". A mask's ';'
// separates patterns, and "*.*" matches every file, as it did on the original platform.
QStringList NameFilters(const std::string& filter);

}  // namespace qtview
